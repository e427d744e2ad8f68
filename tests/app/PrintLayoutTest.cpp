// Print margins and the placement of the printed picture.
#include "app/PrintLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintLayout, OneMarginOnAllSidesIsTheWidestUnprintableEdge)
{
    struct Case {
        QSizeF paper;
        QRectF imageable;
        double margin;
    };
    const Case cases[] = {
        // Letter with the same edge all round.
        {{612, 792}, {18, 18, 576, 756}, 18},
        // Edges that differ: left 10, right 22, bottom 5, top 40.
        {{612, 792}, {10, 5, 580, 747}, 40},
        {{612, 792}, {30, 5, 580, 780}, 30},
        // Borderless paper.
        {{595, 842}, {0, 0, 595, 842}, 0},
        // A printable area larger than the paper leaves nothing to keep clear.
        {{595, 842}, {-4, -4, 603, 850}, 0},
        // No printable area or no paper (no printer): no margin rather than the whole page.
        {{612, 792}, {}, 0},
        {{}, {}, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(PrintLayout::uniformMargin(c.paper, c.imageable), c.margin)
            << c.imageable.x();
    EXPECT_DOUBLE_EQ(PrintLayout::uniformMargin(QMarginsF(3, 9, 4, 2)), 9);
}

TEST(PrintLayout, PictureIsScaledDownToFitAndCentred)
{
    struct Case {
        QRectF printable;
        QSizeF image;
        QRectF placed;
    };
    const Case cases[] = {
        // Wider than the page: the width decides.
        {{0, 0, 500, 700}, {1000, 500}, {0, 225, 500, 250}},
        // Taller: the height decides.
        {{0, 0, 500, 700}, {700, 1400}, {75, 0, 350, 700}},
        // Smaller than the page: one point per pixel, centred.
        {{0, 0, 500, 700}, {100, 50}, {200, 325, 100, 50}},
        // A page with an offset keeps it.
        {{36, 36, 540, 720}, {1080, 1440}, {36, 36, 540, 720}},
        {{0, 0, 500, 700}, {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrintLayout::fittedImageRect(c.printable, c.image), c.placed) << c.image.width();
}

} // namespace
