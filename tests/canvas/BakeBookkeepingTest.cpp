// Bake bookkeeping: what happens to bakes that overlap, meet a stroke or outlive their picture.
#include "canvas/BakeBookkeeping.h"

#include <gtest/gtest.h>

using Outcome = BakeBookkeeping::Outcome;

// begin hands out a ticket and marks a bake as pending; finish with both flags false applies it
// and clears the pending state.
TEST(BakeBookkeeping, SingleBakeIsApplied)
{
    BakeBookkeeping bakes;
    const auto ticket = bakes.begin();
    EXPECT_TRUE(bakes.isPending());
    EXPECT_EQ(bakes.finish(ticket, false, false), Outcome::Apply);
    EXPECT_FALSE(bakes.isPending());
}

// Only the newest ticket applies. An older one that finishes first is dropped as superseded.
TEST(BakeBookkeeping, OverlappingBakesLetTheLastDecide)
{
    BakeBookkeeping bakes;
    const auto first = bakes.begin();
    const auto second = bakes.begin();
    EXPECT_EQ(bakes.finish(first, false, false), Outcome::DropSuperseded);
    EXPECT_EQ(bakes.finish(second, false, false), Outcome::Apply);
}

// A true third argument asks for one more bake, and the finished one no longer counts as pending.
TEST(BakeBookkeeping, ChangesDuringABakeAskForOneMore)
{
    BakeBookkeeping bakes;
    EXPECT_EQ(bakes.finish(bakes.begin(), false, true), Outcome::Rebake);
    EXPECT_FALSE(bakes.isPending());
}

// A true second argument drops the result, and it still stops counting as pending.
TEST(BakeBookkeeping, BakeFinishingDuringAStrokeIsDropped)
{
    BakeBookkeeping bakes;
    EXPECT_EQ(bakes.finish(bakes.begin(), true, false), Outcome::DropDuringStroke);
    EXPECT_FALSE(bakes.isPending());
}

// newPicture clears the pending state. A ticket from before it finishes as DropStaleAndSettle, and
// the count stays at 0 instead of going below zero.
TEST(BakeBookkeeping, NewPictureWhileQueuedNeitherWrapsNorSticks)
{
    BakeBookkeeping bakes;
    const auto old = bakes.begin();
    bakes.newPicture();
    EXPECT_FALSE(bakes.isPending());
    EXPECT_EQ(bakes.finish(old, false, false), Outcome::DropStaleAndSettle);
    EXPECT_EQ(bakes.pendingCount(), 0u);

    // With a fresh bake still out, the stale ticket gives plain DropStale and leaves the count at
    // 1 for the fresh one.
    const auto stale = bakes.begin();
    bakes.newPicture();
    const auto fresh = bakes.begin();
    EXPECT_EQ(bakes.finish(stale, false, false), Outcome::DropStale);
    EXPECT_EQ(bakes.pendingCount(), 1u);
    EXPECT_EQ(bakes.finish(fresh, false, false), Outcome::Apply);
    EXPECT_EQ(bakes.pendingCount(), 0u);
}
