// The one crossing between y-up models and Qt's y-down widgets: points, rectangles, frames and
// event positions, and the rectangle helpers the models use.
#include "platform/ui/YFlip.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

using geo::Point;
using geo::Rect;
using geo::YFlip;

TEST(YFlipTest, PointsAndRectanglesFlipAroundTheHeight)
{
    const YFlip flip(100);
    EXPECT_EQ(flip.toQt(Point{10, 0}), QPointF(10, 100));
    EXPECT_EQ(flip.toQt(Point{10, 100}), QPointF(10, 0));
    EXPECT_EQ(flip.fromQt(QPointF(3, 30)), (Point{3, 70}));
    // A 20-high rectangle raised by 10 from the bottom has its Qt top 70 from the top.
    EXPECT_EQ(flip.toQt(Rect(5, 10, 40, 20)), QRectF(5, 70, 40, 20));
    EXPECT_EQ(flip.fromQt(QRectF(5, 70, 40, 20)), Rect(5, 10, 40, 20));
    EXPECT_EQ(flip.toQt(Rect(45, 30, -40, -20)), QRectF(5, 70, 40, 20))
        << "negative sizes standardised";
    EXPECT_EQ(flip.flippedRow(0), 99);
    EXPECT_EQ(flip.flippedRow(99), 0);
}

TEST(YFlipTest, WidgetFramesAndEventPoints)
{
    QWidget parent;
    parent.resize(300, 200);
    QWidget child(&parent);
    geo::setFrame(child, Rect(10, 20, 50, 30));
    EXPECT_EQ(child.geometry(), QRect(10, 150, 50, 30));
    EXPECT_EQ(geo::frameOf(child), Rect(10, 20, 50, 30));
    EXPECT_EQ(geo::boundsOf(child), Rect(0, 0, 50, 30));
    EXPECT_EQ(geo::pointInWidget(child, QPointF(5, 0)), (Point{5, 30}));
    EXPECT_EQ(geo::pointInWidget(child, QPointF(5, 30)), (Point{5, 0}));
}

TEST(GeometryTest, RectangleHelpers)
{
    const Rect r(0, 0, 10, 10);
    EXPECT_TRUE(r.contains(Point{0, 0}));
    EXPECT_FALSE(r.contains(Point{10, 5})) << "the right edge is outside";
    EXPECT_EQ(r.intersected(Rect(5, 5, 10, 10)), Rect(5, 5, 5, 5));
    EXPECT_TRUE(r.intersected(Rect(10, 0, 5, 5)).isEmpty());
    EXPECT_EQ(r.united(Rect(20, 20, 1, 1)), Rect(0, 0, 21, 21));
    EXPECT_EQ(Rect().united(r), r);
    EXPECT_EQ(r.insetBy(2, 3), Rect(2, 3, 6, 4));
    EXPECT_EQ(Rect(0.5, 1.2, 2, 2).integral(), Rect(0, 1, 3, 3));
    EXPECT_EQ(r.center(), (Point{5, 5}));
}

TEST(GeometryTest, SingleRoundingTakesHalvesAwayFromZeroInSinglePrecision)
{
    struct Case {
        double value;
        double rounded;
    };
    // 2.49999999 is a half once in single precision.
    const Case cases[] = {{2.5, 3}, {-2.5, -3}, {2.49, 2}, {0.0, 0}, {2.49999999, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(geo::roundedSingle(c.value), c.rounded) << c.value;
}

} // namespace
