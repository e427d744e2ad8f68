// The turn requests take to look for credentials: one owner at a time in the order they came,
// the holder's own further claims served at once, and an owner that gives up leaving the queue.
#include "sharing/http/DelegateAuthenticationLock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DelegateAuthenticationLockTest, OwnersTakeTurnsInOrder)
{
    DelegateAuthenticationLock lock;
    std::vector<std::string> ran;
    const int a = 0, b = 0, c = 0;
    const auto note = [&](const char* what) { return [&ran, what] { ran.push_back(what); }; };
    lock.acquire(&a, note("a"));
    lock.acquire(&b, note("b"));
    lock.acquire(&c, note("c"));
    lock.acquire(&a, note("a again")); // the holder's own claim runs at once
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "a again"}));
    EXPECT_TRUE(lock.isHeldBy(&a));

    lock.release(&b); // a waiting owner gives up its place: its work never runs
    lock.release(&c); // not the holder either: nothing changes hands
    EXPECT_TRUE(lock.isHeldBy(&a));
    lock.acquire(&c, note("c"));
    lock.release(&a);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "a again", "c"}));
    EXPECT_TRUE(lock.isHeldBy(&c));
    lock.release(&c);
    EXPECT_FALSE(lock.isHeldBy(&c));
    lock.acquire(&b, note("b"));
    EXPECT_EQ(ran.back(), "b");
}

TEST(DelegateAuthenticationLockTest, WorkMayHandTheTurnOnFromInside)
{
    DelegateAuthenticationLock lock;
    std::vector<int> ran;
    const int a = 0, b = 0, c = 0;
    lock.acquire(&a, [&] { ran.push_back(1); });
    lock.acquire(&b, [&] {
        ran.push_back(2);
        lock.release(&b);
    });
    lock.acquire(&c, [&] { ran.push_back(3); });
    lock.release(&a);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(lock.isHeldBy(&c));
}

} // namespace
