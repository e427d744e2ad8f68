// Animations end where they should; with the duration scale at 0 they end at once, which is how
// every other widget test runs them.
#include "platform/ui/Animation.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(AnimationTest, ZeroScaleJumpsToTheEndAndCompletesAtOnce)
{
    AnimationScale instant(0);
    QWidget widget;
    bool done = false;
    Animation::animate(&widget, "pos", QPoint(10, 20), 0.3, [&] { done = true; });
    // With the scale at 0 the completion runs inside animate, before it returns.
    EXPECT_TRUE(done);
    EXPECT_EQ(widget.pos(), QPoint(10, 20));

    int fades = 0;
    Animation::fade(&widget, 0.0, 0.3, [&] { ++fades; });
    // The fade to 0 is applied at once, so the opacity can be read straight away.
    EXPECT_DOUBLE_EQ(Animation::opacity(&widget), 0.0);
    Animation::fade(&widget, 1.0, 0.3, [&] { ++fades; });
    EXPECT_EQ(fades, 2);
    EXPECT_EQ(widget.graphicsEffect(), nullptr) << "fully opaque leaves no effect behind";
}

TEST(AnimationTest, TimedAnimationReachesItsEndValue)
{
    AnimationScale fast(0.1);
    // 0.3 s at a scale of 0.1 gives 30 ms.
    EXPECT_EQ(Animation::scaledMilliseconds(0.3), 30);
    QWidget widget;
    bool done = false;
    Animation::fade(&widget, 0.25, 0.3, [&] { done = true; });
    // With a nonzero scale the completion waits for the timer, so it has not run when fade
    // returns.
    EXPECT_FALSE(done);
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 2000));
    EXPECT_DOUBLE_EQ(Animation::opacity(&widget), 0.25);
}

TEST(AnimationTest, ANewAnimationOfTheSamePropertyReplacesTheRunningOne)
{
    AnimationScale fast(0.1);
    QWidget widget;
    bool firstDone = false, secondDone = false;
    Animation::fade(&widget, 0.0, 0.3, [&] { firstDone = true; });
    Animation::fade(&widget, 1.0, 0.3, [&] { secondDone = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return secondDone; }, 2000));
    // The extra 50 ms is longer than the 30 ms the first fade would have taken, so a late
    // completion of the replaced fade would show up.
    QTest::qWait(50);
    EXPECT_FALSE(firstDone);
    EXPECT_DOUBLE_EQ(Animation::opacity(&widget), 1.0);
}

TEST(AnimationTest, NullTargetsAreIgnored)
{
    bool done = false;
    Animation::animate(nullptr, "x", 1, 0.1, [&] { done = true; });
    Animation::fade(nullptr, 1, 0.1, [&] { done = true; });
    // Neither call runs its completion when the target is null.
    EXPECT_FALSE(done);
}

} // namespace
