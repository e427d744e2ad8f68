// The zoom and pan rules as plain functions: frame validation, fit, the zoom step's frame and the
// margins, in the 1000 x 700 layout of the interaction tests (scrollers 707 x 27 and 27 x 670).
#include "canvas/ZoomGeometry.h"

#include <gtest/gtest.h>

namespace {

ZoomGeometry::Layout layout(bool horizontalShown = false, bool verticalShown = false)
{
    ZoomGeometry::Layout l;
    l.superview = QSizeF(1000, 700);
    l.horizontal = {QSizeF(707, 27), horizontalShown};
    l.vertical = {QSizeF(27, 670), verticalShown};
    return l;
}

} // namespace

TEST(ZoomGeometry, SmallPictureIsCentredWithoutScrollers)
{
    const ZoomGeometry::Validation v =
        ZoomGeometry::validateFrame(layout(), QRectF(0, 0, 300, 200));
    // Centred in the area (15, 15, 707, 670): x = round(353.5 + 15 - 150), y = round(335 + 15 -
    // 100).
    EXPECT_EQ(v.realFrame, QRectF(219, 250, 300, 200));
    EXPECT_EQ(v.frame, v.realFrame);
    EXPECT_FALSE(v.showHorizontal);
    EXPECT_FALSE(v.showVertical);
    EXPECT_FALSE(v.showSquare);
}

TEST(ZoomGeometry, WidePictureShowsTheHorizontalScrollerAndIsClipped)
{
    // Validation with x = -120: the frame starts at 0 and is 120 points narrower.
    const ZoomGeometry::Validation v =
        ZoomGeometry::validateFrame(layout(), QRectF(-120, 100, 800, 300));
    EXPECT_TRUE(v.showHorizontal);
    EXPECT_FALSE(v.showVertical);
    EXPECT_TRUE(v.showSquare); // not centred horizontally
    EXPECT_EQ(v.realFrame.x(), -120);
    EXPECT_EQ(v.frame.x(), 0);
    EXPECT_EQ(v.frame.width(), 680);
    EXPECT_DOUBLE_EQ(v.horizontalKnob, 707.0 / 800);
    EXPECT_DOUBLE_EQ(v.horizontalValue, (10.0 + 120) / (800 - 707));
}

TEST(ZoomGeometry, LargePictureIsClippedToTheWindowBesideThePalette)
{
    const ZoomGeometry::Validation v =
        ZoomGeometry::validateFrame(layout(), QRectF(-50.4, -60.6, 1200, 900));
    EXPECT_TRUE(v.showHorizontal);
    EXPECT_TRUE(v.showVertical);
    EXPECT_EQ(v.realFrame, QRectF(-50, -61, 1200, 900));
    // Left at 0; the bottom above the horizontal bar (27 - 3); the right 263 + 24 from the edge.
    EXPECT_EQ(v.frame, QRectF(0, 24, 1000 - 287, 700 - 24));
    EXPECT_DOUBLE_EQ(v.verticalKnob, 670.0 / (900 + 24));
    EXPECT_DOUBLE_EQ(v.verticalValue, (-61.0 - 10 - 24) / ((900 + 24) - 670) + 1);
}

TEST(ZoomGeometry, FitNeverMagnifiesAndCentres)
{
    const QRectF area = ZoomGeometry::imageArea(QSizeF(1000, 700));
    EXPECT_EQ(area, QRectF(15, 15, 707, 670));
    struct Case {
        QSizeF image;
        double scale;
        QRectF rect;
    };
    const Case cases[] = {
        {{300, 200}, 1.0, {219, 250, 300, 200}},
        {{1414, 670}, double(707.0f / 1414.0f), {15, 183, 707, 335}},
        {{707, 1340}, double(670.0f / 1340.0f), {192, 15, 353.5, 670}},
    };
    for (const Case& c : cases) {
        const ZoomGeometry::Fit fit = ZoomGeometry::fit(area, c.image);
        EXPECT_DOUBLE_EQ(fit.scale, c.scale) << c.image.width();
        EXPECT_EQ(fit.rect, c.rect) << c.image.width();
    }
}

TEST(ZoomGeometry, ZoomKeepsThePointUnderTheFrameCentre)
{
    const QRectF frame(100, 100, 400, 300);
    const QRectF real(50, 80, 600, 400); // the picture at scale 2 of a 300 x 200 picture
    const QRectF zoomed = ZoomGeometry::zoomedRect(frame, real, QSizeF(300, 200), 4);
    EXPECT_EQ(zoomed.size(), QSizeF(1200, 800));
    // The frame's centre (300, 250) was 250 / 600 and 170 / 400 into the picture; it still is.
    EXPECT_NEAR((300 - zoomed.x()) / zoomed.width(), 250.0 / 600, 1e-9);
    EXPECT_NEAR((250 - zoomed.y()) / zoomed.height(), 170.0 / 400, 1e-9);
}

TEST(ZoomGeometry, MarginsHoldOnlyWhereAScrollerShows)
{
    // Left edge at most 10 in; the right edge no further in than 737 - 10 - 24.
    EXPECT_EQ(ZoomGeometry::clampedToMargins(layout(true, true), QRectF(40, 0, 1000, 900)).x(), 10);
    EXPECT_EQ(ZoomGeometry::clampedToMargins(layout(true, true), QRectF(-600, 0, 1000, 900)).x(),
              703 - 1000);
    // Bottom at most 10 + 24 in; the top no lower than 690.
    EXPECT_EQ(ZoomGeometry::clampedToMargins(layout(true, true), QRectF(0, 50, 1000, 900)).y(), 34);
    EXPECT_EQ(ZoomGeometry::clampedToMargins(layout(true, true), QRectF(0, -400, 1000, 900)).y(),
              690 - 900);
    // No scrollers: nothing is clamped.
    EXPECT_EQ(ZoomGeometry::clampedToMargins(layout(), QRectF(40, 50, 100, 100)),
              QRectF(40, 50, 100, 100));
}

TEST(ZoomGeometry, PanMovesOnlyAxesWithAScroller)
{
    const QRectF real(-100, -100, 1200, 900);
    EXPECT_EQ(ZoomGeometry::panned(layout(true, false), real, QPointF(-90, -300)),
              QRectF(-90, -100, 1200, 900));
    EXPECT_EQ(ZoomGeometry::panned(layout(false, true), real, QPointF(-90, -150)),
              QRectF(-100, -150, 1200, 900));
}
