// The working-resolution rule: which photos get a reduced working copy and at what size.
#include "canvas/WorkingResolution.h"

#include <gtest/gtest.h>

TEST(WorkingResolution, TableOfPhotoSizes)
{
    struct Case {
        QSize photo;
        bool reduced;
        QSize working;
        double factor;
    };
    // The budget is 2,000,000 pixels: 2000 x 1000 fits exactly, and 2001 x 1000 goes over by 1000
    // and is reduced to 1999 x 999. The factor is the photo's long side over the working long
    // side, for example 4000 / 1631; 1631 * 3000 / 4000 = 1223.25 gives a short side of 1223.
    const Case cases[] = {
        {{2000, 1000}, false, {2000, 1000}, 1.0}, // exactly the budget
        {{1000, 2000}, false, {1000, 2000}, 1.0},
        {{640, 427}, false, {640, 427}, 1.0},
        {{2001, 1000}, true, {1999, 999}, 2001.0 / 1999}, // one column more: reduced
        {{4000, 3000}, true, {1631, 1223}, 4000.0 / 1631},
        {{3000, 4000}, true, {1223, 1631}, 4000.0 / 1631}, // portrait: factor = height / side
        {{6000, 4000}, true, {1731, 1154}, 6000.0 / 1731},
    };
    for (const Case& c : cases) {
        const WorkingResolution rule(c.photo);
        SCOPED_TRACE(testing::Message() << c.photo.width() << "x" << c.photo.height());
        EXPECT_EQ(rule.isReduced(), c.reduced);
        EXPECT_EQ(rule.workingPixelSize(), c.working);
        EXPECT_DOUBLE_EQ(rule.scaleFactorFromOriginal(), c.factor);
        const QSize w = rule.workingPixelSize();
        // Every working size, reduced or not, must stay within the pixel budget.
        EXPECT_LE(double(w.width()) * w.height(), WorkingResolution::kPixelBudget);
    }
}

TEST(WorkingResolution, FactorIsExactlyOneWithinTheBudget)
{
    EXPECT_EQ(WorkingResolution(QSize(2000, 1000)).scaleFactorFromOriginal(), 1.0);
    EXPECT_EQ(WorkingResolution(QSize(1, 1)).scaleFactorFromOriginal(), 1.0);
    // Tiny and empty sizes also give a factor of exactly 1.0, not a near value.
    EXPECT_EQ(WorkingResolution(QSize()).scaleFactorFromOriginal(), 1.0);
}

TEST(WorkingResolution, SquareSideOfTheSpecifiedExample)
{
    EXPECT_EQ(WorkingResolution::squareSide(QSize(4000, 3000)), 1631);
    // The width of the maximum small-resolution size is the 2,000,000-pixel budget.
    EXPECT_EQ(WorkingResolution::maxSizeForSmallResolution().width(), 2'000'000.0);
}
