// The crop strip's arithmetic: where quarter turns land, how an angle is split between the
// slider and the coarse part, and the other side of a size with a locked proportion.
#include "app/palette/CropStripAngles.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(CropStripAnglesTest, QuarterTurnsSnapToTheNextQuarterInTheirDirection)
{
    // Each row is a start angle and where a left and a right quarter turn must land. A turn goes
    // to the next quarter in its direction, not the nearest one: 30 goes to 0 and 90, 44.6 also to
    // 0 and 90. Results wrap inside ±180: 170 turned right gives −180, −170 turned left gives 180.
    struct Row {
        double from;
        double left;
        double right;
    };
    const Row rows[] = {
        {0, -90, 90},     {-90, -180, 0}, {-180, 90, -90}, {30, 0, 90},   {170, 90, -180},
        {-170, 180, -90}, {90, 0, -180},  {-30, -90, 0},   {44.6, 0, 90}, {179.6, 90, -90},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CropStripAngles::leftQuarterTurnTarget(row.from), row.left)
            << "left from " << row.from;
        EXPECT_EQ(CropStripAngles::rightQuarterTurnTarget(row.from), row.right)
            << "right from " << row.from;
        for (double landed : {CropStripAngles::leftQuarterTurnTarget(row.from),
                              CropStripAngles::rightQuarterTurnTarget(row.from)})
            EXPECT_FALSE(landed == 0 && std::signbit(landed))
                << "-0 shows as \"-0°\", from " << row.from;
    }
}

TEST(CropStripAnglesTest, AngleIsSplitBetweenSliderAndSavedPartWithoutLoss)
{
    struct Row {
        double angle;
        double slider;
        double saved;
    };
    // Worked splits: 47 is 20 on the slider and 27 saved, 75 is −15 and 90, −100 is −10 and −90;
    // the two parts always add back to the angle.
    const Row rows[] = {{0, 0, 0},       {47, 20, 27},  {75, -15, 90}, {-47, -20, -27},
                        {12.5, 12.5, 0}, {-90, 0, -90}, {180, 0, 180}, {-100, -10, -90}};
    for (const Row& row : rows) {
        const CropStripAngles::AngleSplit split = CropStripAngles::splitAngle(row.angle);
        EXPECT_DOUBLE_EQ(split.slider, row.slider) << row.angle;
        EXPECT_DOUBLE_EQ(split.saved, row.saved) << row.angle;
        EXPECT_DOUBLE_EQ(split.slider + split.saved, row.angle) << row.angle;
    }
}

TEST(CropStripAnglesTest, LockedSideIsTruncatedTowardsZero)
{
    struct Row {
        long long typed;
        double typedAspect;
        double otherAspect;
        long long other;
    };
    // The other side is typed × otherAspect ÷ typedAspect, truncated: 1003 × 3 ÷ 4 = 752.25 gives
    // 752, 999 × 9 ÷ 16 = 561.9375 gives 561; a zero typed aspect must give 0.
    const Row rows[] = {{1000, 4, 3, 750}, {1001, 4, 3, 750}, {1003, 4, 3, 752}, {750, 3, 4, 1000},
                        {999, 16, 9, 561}, {5, 1, 1, 5},      {100, 0, 3, 0}};
    for (const Row& row : rows)
        EXPECT_EQ(CropStripAngles::proportionalSide(row.typed, row.typedAspect, row.otherAspect),
                  row.other)
            << row.typed << " at " << row.typedAspect << ":" << row.otherAspect;
}
