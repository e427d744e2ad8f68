// Placing a stroke's dabs: radii, spacing, the dabs between two points and the box they cover.
#include "canvas/DabWalk.h"

#include <gtest/gtest.h>

TEST(DabWalk, RadiiFollowSizeSoftnessPressureAndScale)
{
    struct Case {
        float pressure;
        double size, softness, scale;
        float inner, outer;
    };
    const Case cases[] = {
        {1.0f, 40, 100, 1, 0, 40},  // fully soft: fades out to twice the radius
        {1.0f, 40, 0, 1, 20, 20},   // hard: solid to the radius
        {1.0f, 40, 50, 2, 5, 15},   // half soft at scale 2: r = 10
        {0.2f, 4, 100, 4, 0, 0.2f}, // a light tablet touch: a dab of 0.4, too small to draw
    };
    for (const Case& c : cases) {
        const DabWalk::Radii r = DabWalk::radii(c.pressure, c.size, c.softness, c.scale);
        EXPECT_NEAR(r.inner, c.inner, 1e-5) << c.size << " " << c.softness;
        EXPECT_NEAR(r.outer, c.outer, 1e-5) << c.size << " " << c.softness;
    }
    EXPECT_LT(DabWalk::radii(0.2f, 4, 100, 4).extent(), 1.0f);
}

TEST(DabWalk, StepIsAThirdOfTheOuterRadiusInWholePixels)
{
    EXPECT_EQ(DabWalk::step(7.9f), 2);
    EXPECT_EQ(DabWalk::step(2.5f), 1);
    EXPECT_EQ(DabWalk::step(0.3f), 1);
    EXPECT_EQ(DabWalk::step(20.0f), 6);
}

TEST(DabWalk, DabsRunAlongTheMajorAxisBetweenTheEnds)
{
    // Along x from trunc(10.5 + 1) = 11 while below 40, every 6 pixels, on the line to (40, 25).
    const auto centres = DabWalk::centresBetween({10.5, 10}, {40, 25}, 6);
    ASSERT_EQ(centres.size(), 5u);
    for (std::size_t i = 0; i < centres.size(); ++i) {
        EXPECT_EQ(centres[i].x, 11 + 6 * double(i));
        EXPECT_NEAR(centres[i].y, 10 + (centres[i].x - 10.5) * 15 / 29.5, 1e-9);
    }
    // A steep move walks y, also backwards; ties go to y.
    const auto steep = DabWalk::centresBetween({5, 30}, {8, 10}, 5);
    ASSERT_EQ(steep.size(), 4u);
    EXPECT_NEAR(steep.front().x, 7.85, 1e-9);
    EXPECT_EQ(steep.front().y, 11);
    EXPECT_EQ(DabWalk::centresBetween({0, 0}, {4, 4}, 1).front(), (geo::Point{1, 1}));
    // Points closer than two whole pixels have nothing between them.
    EXPECT_TRUE(DabWalk::centresBetween({10, 10}, {10.5, 10}, 1).empty());
}

TEST(DabWalk, ShortMovesAreShorterThanAStep)
{
    EXPECT_TRUE(DabWalk::shorterThanStep({10, 10}, {10.5, 10}, 1));
    EXPECT_FALSE(DabWalk::shorterThanStep({10, 10}, {11, 10}, 1));
    EXPECT_TRUE(DabWalk::shorterThanStep({10, 10}, {12, 13}, 6));
}

TEST(DabWalk, CoveredBoxSpansBothPointsAndTheRadius)
{
    const geo::Point from{10, 40};
    EXPECT_EQ(DabWalk::coveredBox(&from, {30, 20}, 5), geo::Rect(5, 15, 30, 30));
    EXPECT_EQ(DabWalk::coveredBox(nullptr, {30, 20}, 5), geo::Rect(25, 15, 10, 10));
}
