// Where the scrollers move the picture.
#include "canvas/ScrollerPanning.h"

#include <gtest/gtest.h>

using namespace ScrollerPanning;

TEST(ScrollerPanning, PagesAndKnobMoveTheFrameWithinTheMargins)
{
    Layout l;
    l.frame = QRectF(-500, -300, 2000, 1500);
    l.vertical = QRectF(0, 0, 13, 600);
    l.horizontal = QRectF(0, 0, 800, 13);
    l.superviewSize = QSizeF(1100, 620);
    l.verticalShown = l.horizontalShown = true;
    struct Case {
        bool horizontal;
        int part;
        double knob;
        QPointF origin;
    } cases[] = {
        {true, DecrementPage, 0, {10, -300}},     // min(10, -500 + 800)
        {true, Knob, 0, {10, -300}},               // knob at the start shows the left edge
        {true, Knob, 1, {10 - (2000 + 10 - 800), -300}},
        {true, IncrementPage, 0, {-1183, -300}},   // limit 1100 - 263 - 10 - 10 = 817, minus the width
        {false, IncrementPage, 0, {-500, 20}},     // min(10 + 10, -300 + 600)
        {false, DecrementPage, 0, {-500, -890}},   // bottom kept at the top margin
        {false, Knob, 1, {-500, 10 + 10}},
        {true, 7, 0, {-500, -300}},                // other parts do nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.horizontal << " " << c.part << " " << c.knob);
        const QRectF f = c.horizontal ? horizontalScroll(l, c.part, c.knob) : verticalScroll(l, c.part, c.knob);
        EXPECT_EQ(f.topLeft(), c.origin);
        EXPECT_EQ(f.size(), l.frame.size());
    }
}
