// Where the painter's scrollers, their corner square and the palette column sit.
#include "app/painter/PainterLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(PainterLayout, ScrollersAndPaletteLeaveTheColumnAtTheRight)
{
    struct Case {
        geo::Size content;
        double thickness;
        geo::Rect horizontal, vertical, square;
    };
    // With 1200 points of content, the 263-point column starts at 937. The vertical bar ends there
    // (919 + 18) and so does the square (922 + 15). The horizontal bar's 923 width stops one point
    // past the square's left edge.
    const Case cases[] = {
        // 18-point bars: 14 points between the bars, a 15-point square.
        {{1200, 711}, 18, {0, 0, 923, 18}, {919, 14, 18, 697}, {922, 0, 15, 15}},
        {{900, 531}, 18, {0, 0, 623, 18}, {619, 14, 18, 517}, {622, 0, 15, 15}},
        // The kit's 27-point bars.
        {{1200, 711}, 27, {0, 0, 914, 27}, {910, 23, 27, 688}, {913, 0, 24, 24}},
    };
    for (const Case& c : cases) {
        // The trace names each case by its size and thickness.
        SCOPED_TRACE(testing::Message()
                     << c.content.width << " x " << c.content.height << ", " << c.thickness);
        EXPECT_EQ(PainterLayout::horizontalScrollerFrame(c.content, c.thickness), c.horizontal);
        EXPECT_EQ(PainterLayout::verticalScrollerFrame(c.content, c.thickness), c.vertical);
        EXPECT_EQ(PainterLayout::scrollerSquareFrame(c.content, c.thickness), c.square);
        // The column is 263 points wide and flush with the right edge; its outside frame is the
        // same size, placed just past that edge.
        EXPECT_EQ(PainterLayout::paletteColumnFrame(c.content),
                  (geo::Rect{c.content.width - 263, 0, 263, c.content.height}));
        EXPECT_EQ(PainterLayout::paletteColumnOutsideFrame(c.content),
                  (geo::Rect{c.content.width, 0, 263, c.content.height}));
    }
}

} // namespace
