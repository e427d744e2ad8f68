// The before-and-after view's frames at two content sizes, first layout and after a resize, and
// the sizes its display copies are made at.
#include "app/compare/CompareLayout.h"
#include "app/compare/CompareDisplayCopies.h"

#include <gtest/gtest.h>

namespace {

geo::Rect rect(double x, double y, double width, double height)
{
    return {x, y, width, height};
}

TEST(CompareLayout, FramesAtTwoSizes)
{
    const geo::Size close{84.0, 26.0};
    struct Case {
        geo::Size content;
        bool resized;
        CompareLayout::Frames expected;
    };
    const Case cases[] = {
        {{1000.0, 700.0},
         false,
         {rect(906, 664, 84, 26), rect(10, 10, 480, 644), rect(510, 10, 480, 644),
          rect(203, 659, 94, 31), rect(703, 659, 94, 31)}},
        {{1000.0, 700.0},
         true,
         {rect(906, 664, 84, 26), rect(15, 15, 480, 644), rect(510, 15, 480, 644),
          rect(208, 659, 94, 31), rect(703, 659, 94, 31)}},
        // Halves that are not whole points round away from zero.
        {{901.0, 600.0},
         false,
         {rect(807, 564, 84, 26), rect(10, 10, 431, 544), rect(461, 10, 431, 544),
          rect(179, 559, 94, 31), rect(630, 559, 94, 31)}},
    };
    for (const Case& c : cases) {
        const CompareLayout::Frames frames = CompareLayout::frames(c.content, close, c.resized);
        SCOPED_TRACE(testing::Message() << c.content.width << " x " << c.content.height
                                        << (c.resized ? " resized" : ""));
        EXPECT_EQ(frames.closeButton, c.expected.closeButton);
        EXPECT_EQ(frames.firstImage, c.expected.firstImage);
        EXPECT_EQ(frames.secondImage, c.expected.secondImage);
        EXPECT_EQ(frames.beforeLabel, c.expected.beforeLabel);
        EXPECT_EQ(frames.afterLabel, c.expected.afterLabel);
    }
}

TEST(CompareDisplayCopies, BeforeShowsAtTheEditedProportionsInsideTheView)
{
    struct Case {
        QSize before, edited, box, expected;
    };
    const Case cases[] = {
        {{4000, 3000}, {4000, 3000}, {800, 800}, {800, 600}},
        // Cropped to a square: the before picture fits inside it, then inside the view.
        {{4000, 3000}, {2000, 2000}, {500, 700}, {500, 375}},
        // Smaller than the view: scaled up to it, like the edited picture.
        {{400, 300}, {400, 300}, {800, 900}, {800, 600}},
        {{400, 300}, {400, 300}, {}, {}},
        {{}, {400, 300}, {800, 600}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareDisplayCopies::shownSize(c.before, c.edited, c.box), c.expected)
            << c.before.width() << "x" << c.before.height() << " in " << c.box.width() << "x"
            << c.box.height();
    }
}

} // namespace
