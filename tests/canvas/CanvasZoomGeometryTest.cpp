// The zoom, pan and scroller rules as plain functions: frame validation, fit, the zoom step's
// frame, the margins and the scrollers' pages and knob, in the 1000 x 700 layout of the
// interaction tests (scrollers 707 x 27 and 27 x 670).
#include "canvas/CanvasZoomGeometry.h"

#include <gtest/gtest.h>

namespace {

using geo::Point;
using geo::Rect;
using geo::Size;
namespace Geometry = CanvasZoomGeometry;

Geometry::Layout layout(bool horizontalShown = false, bool verticalShown = false)
{
    Geometry::Layout l;
    l.superview = Size{1000, 700};
    l.horizontal = {Size{707, 27}, horizontalShown};
    l.vertical = {Size{27, 670}, verticalShown};
    return l;
}

} // namespace

TEST(CanvasZoomGeometry, SmallPictureIsCentredWithoutScrollers)
{
    const Geometry::Validation v = Geometry::validateFrame(layout(), Rect(0, 0, 300, 200));
    // Centred in the area (15, 15, 707, 670): x = round(353.5 + 15 - 150), y = round(335 + 15 -
    // 100).
    EXPECT_EQ(v.realFrame, Rect(219, 250, 300, 200));
    EXPECT_EQ(v.frame, v.realFrame);
    EXPECT_FALSE(v.showHorizontal);
    EXPECT_FALSE(v.showVertical);
    EXPECT_FALSE(v.showSquare);
}

TEST(CanvasZoomGeometry, WidePictureShowsTheHorizontalScrollerAndIsClipped)
{
    // Validation with x = -120: the frame starts at 0 and is 120 points narrower.
    const Geometry::Validation v = Geometry::validateFrame(layout(), Rect(-120, 100, 800, 300));
    EXPECT_TRUE(v.showHorizontal);
    EXPECT_FALSE(v.showVertical);
    EXPECT_TRUE(v.showSquare); // not centred horizontally
    EXPECT_EQ(v.realFrame.origin.x, -120);
    EXPECT_EQ(v.frame.origin.x, 0);
    EXPECT_EQ(v.frame.size.width, 680);
    EXPECT_DOUBLE_EQ(v.horizontalKnob, 707.0 / 800);
    EXPECT_DOUBLE_EQ(v.horizontalValue, (10.0 + 120) / (800 - 707));
}

TEST(CanvasZoomGeometry, LargePictureIsClippedToTheWindowBesideThePalette)
{
    const Geometry::Validation v = Geometry::validateFrame(layout(), Rect(-50.4, -60.6, 1200, 900));
    EXPECT_TRUE(v.showHorizontal);
    EXPECT_TRUE(v.showVertical);
    EXPECT_EQ(v.realFrame, Rect(-50, -61, 1200, 900));
    // Left at 0; the bottom above the horizontal bar (27 - 3); the right 263 + 24 from the edge.
    EXPECT_EQ(v.frame, Rect(0, 24, 1000 - 287, 700 - 24));
    EXPECT_DOUBLE_EQ(v.verticalKnob, 670.0 / (900 + 24));
    EXPECT_DOUBLE_EQ(v.verticalValue, (-61.0 - 10 - 24) / ((900 + 24) - 670) + 1);
}

TEST(CanvasZoomGeometry, FitNeverMagnifiesAndCentres)
{
    const Rect area = Geometry::imageArea(Size{1000, 700});
    EXPECT_EQ(area, Rect(15, 15, 707, 670));
    struct Case {
        Size image;
        double scale;
        Rect rect;
    };
    const Case cases[] = {
        {{300, 200}, 1.0, {219, 250, 300, 200}},
        {{1414, 670}, double(707.0f / 1414.0f), {15, 183, 707, 335}},
        {{707, 1340}, double(670.0f / 1340.0f), {192, 15, 353.5, 670}},
    };
    for (const Case& c : cases) {
        const Geometry::Fit fit = Geometry::fit(area, c.image);
        EXPECT_DOUBLE_EQ(fit.scale, c.scale) << c.image.width;
        EXPECT_EQ(fit.rect, c.rect) << c.image.width;
    }
}

TEST(CanvasZoomGeometry, ZoomKeepsThePointUnderTheFrameCentre)
{
    const Rect frame(100, 100, 400, 300);
    const Rect real(50, 80, 600, 400); // the picture at scale 2 of a 300 x 200 picture
    const Rect zoomed = Geometry::zoomedRect(frame, real, Size{300, 200}, 4);
    EXPECT_EQ(zoomed.size, (Size{1200, 800}));
    // The frame's centre (300, 250) was 250 / 600 and 170 / 400 into the picture; it still is.
    EXPECT_NEAR((300 - zoomed.origin.x) / zoomed.size.width, 250.0 / 600, 1e-9);
    EXPECT_NEAR((250 - zoomed.origin.y) / zoomed.size.height, 170.0 / 400, 1e-9);
}

TEST(CanvasZoomGeometry, MarginsHoldOnlyWhereAScrollerShows)
{
    // Left edge at most 10 in; the right edge no further in than 737 - 10 - 24.
    EXPECT_EQ(Geometry::clampedToMargins(layout(true, true), Rect(40, 0, 1000, 900)).origin.x, 10);
    EXPECT_EQ(Geometry::clampedToMargins(layout(true, true), Rect(-600, 0, 1000, 900)).origin.x,
              703 - 1000);
    // Bottom at most 10 + 24 in; the top no lower than 690.
    EXPECT_EQ(Geometry::clampedToMargins(layout(true, true), Rect(0, 50, 1000, 900)).origin.y, 34);
    EXPECT_EQ(Geometry::clampedToMargins(layout(true, true), Rect(0, -400, 1000, 900)).origin.y,
              690 - 900);
    // No scrollers: nothing is clamped.
    EXPECT_EQ(Geometry::clampedToMargins(layout(), Rect(40, 50, 100, 100)), Rect(40, 50, 100, 100));
}

TEST(CanvasZoomGeometry, PanMovesOnlyAxesWithAScroller)
{
    const Rect real(-100, -100, 1200, 900);
    EXPECT_EQ(Geometry::panned(layout(true, false), real, Point{-90, -300}),
              Rect(-90, -100, 1200, 900));
    EXPECT_EQ(Geometry::panned(layout(false, true), real, Point{-90, -150}),
              Rect(-100, -150, 1200, 900));
}

TEST(CanvasZoomGeometry, ScrollerPagesAndKnobMoveThePictureWithinTheMargins)
{
    Geometry::Layout l;
    l.superview = Size{1100, 620};
    l.horizontal = {Size{800, 13}, true};
    l.vertical = {Size{13, 600}, true};
    const Rect real(-500, -300, 2000, 1500);
    struct Case {
        bool horizontal;
        int part;
        double knob;
        Point origin;
    } cases[] = {
        {true, Geometry::DecrementPage, 0, {10, -300}}, // min(10, -500 + 800)
        {true, Geometry::Knob, 0, {10, -300}},          // knob at the start shows the left edge
        {true, Geometry::Knob, 1, {10 - (2000 + 10 - 800), -300}},
        {true, Geometry::IncrementPage, 0, {-1183, -300}}, // limit 1100 - 263 - 10 - 10 = 817
        {false, Geometry::IncrementPage, 0, {-500, 20}},   // min(10 + 10, -300 + 600)
        {false, Geometry::DecrementPage, 0, {-500, -890}}, // top kept at the top margin
        {false, Geometry::Knob, 1, {-500, 10 + 10}},
        {true, 7, 0, {-500, -300}}, // other parts do nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.horizontal << " " << c.part << " " << c.knob);
        const Rect f = c.horizontal ? Geometry::scrolledHorizontally(l, real, c.part, c.knob)
                                    : Geometry::scrolledVertically(l, real, c.part, c.knob);
        EXPECT_EQ(f.origin, c.origin);
        EXPECT_EQ(f.size, real.size);
    }
}
