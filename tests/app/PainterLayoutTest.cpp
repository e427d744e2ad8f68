// Where the painter's scrollers, their corner square and the palette column sit.
#include "app/painter/PainterLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(PainterLayout, ScrollersAndPaletteLeaveTheColumnAtTheRight)
{
    struct Case {
        geo::Size content;
        geo::Rect horizontal, vertical, square, palette, outside;
    };
    const Case cases[] = {
        {{1200, 711}, {0, 0, 923, 18}, {919, 14, 18, 697}, {922, 0, 15, 15}, {937, 0, 263, 711}, {1200, 0, 263, 711}},
        {{900, 531}, {0, 0, 623, 18}, {619, 14, 18, 517}, {622, 0, 15, 15}, {637, 0, 263, 531}, {900, 0, 263, 531}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.content.width << " x " << c.content.height);
        EXPECT_EQ(PainterLayout::horizontalScrollerFrame(c.content), c.horizontal);
        EXPECT_EQ(PainterLayout::verticalScrollerFrame(c.content), c.vertical);
        EXPECT_EQ(PainterLayout::scrollerSquareFrame(c.content), c.square);
        EXPECT_EQ(PainterLayout::paletteColumnFrame(c.content), c.palette);
        EXPECT_EQ(PainterLayout::paletteColumnOutsideFrame(c.content), c.outside);
    }
}

} // namespace
