// The shared bandwidth throttle on a clock the test moves: the usage of recent seconds and their
// average, the wake-up time after an overshoot, and how much a read may take.
#include "sharing/http/BandwidthLimiter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = BandwidthLimiter::Clock;

// The clock starts one hour in; each test moves it by assigning now.
class BandwidthLimiterTest : public ::testing::Test {
protected:
    Clock::time_point now{std::chrono::hours(1)};
    // The lambda captures this, so the limiter reads the fixture's current now at every call.
    BandwidthLimiter limiter{[this] { return now; }};
};

TEST_F(BandwidthLimiterTest, TheAverageCoversTheLastSixSecondsAndForgetsQuietOnes)
{
    struct Step {
        const char* name;
        std::chrono::milliseconds advance;
        std::uint64_t used;
        std::uint64_t expectedAverage;
    };
    // Each step: the clock moves on, bytes are used, then the second is measured.
    const std::vector<Step> steps{
        {"first measure starts a second", 0ms, 0, 0},
        {"second 1", 1000ms, 600, 300},   // [0, 600]
        {"second 2", 1000ms, 900, 500},   // [0, 600, 900]
        {"second 3", 1000ms, 300, 450},   // [0, 600, 900, 300]
        {"second 4", 1000ms, 1200, 600},  // [0, 600, 900, 300, 1200]
        {"second 5", 1000ms, 1800, 800},  // six entries
        {"second 6", 1000ms, 2400, 1200}, // the first zero drops: [600 ... 2400]
        {"three and a half seconds late", 3500ms, 600,
         1500}, // three unmeasured seconds: [1200, 1800, 2400, 600]
        {"a quiet second empties it", 1000ms, 0, 0},
    };
    // The average is the sum of the kept seconds divided by their count, for example at second 5:
    // (0+600+900+300+1200+1800)/6 = 800.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        now += step.advance;
        // Bytes used in the second just ending are counted before it is measured.
        limiter.incrementBandwidthUsedInLastSecond(step.used);
        limiter.measureBandwidthUsage();
        EXPECT_EQ(limiter.averageBandwidthUsedPerSecond(), step.expectedAverage);
    }
}

TEST_F(BandwidthLimiterTest, AnOvershootIsPaidWithSleepAfterTheSecond)
{
    limiter.setMaxBandwidthPerSecond(1000);
    // The first measure starts the second, which ends at now + 1 s.
    limiter.measureBandwidthUsage(); // the second ends at now + 1 s
    const Clock::time_point secondEnds = now + 1s;
    limiter.incrementBandwidthUsedInLastSecond(800);
    // 800 bytes is under the limit of 1000, so no sleep is set.
    limiter.measureBandwidthUsage();
    EXPECT_FALSE(limiter.isAsleep()) << "under the limit";
    limiter.incrementBandwidthUsedInLastSecond(1700); // 2,500: 1,500 over
    now += 200ms;
    limiter.measureBandwidthUsage();
    ASSERT_TRUE(limiter.wakeUpTime());
    // An overshoot of 1,500 bytes at 1,000 bytes per second costs 1.5 s, counted from the end of
    // the second rather than from this measure at +200 ms.
    EXPECT_EQ(*limiter.wakeUpTime(), secondEnds + 1500ms);
    EXPECT_TRUE(limiter.isAsleep());
    now = secondEnds + 1500ms;
    // A clock exactly at the wake-up time already counts as awake.
    EXPECT_FALSE(limiter.isAsleep()) << "awake at the wake-up time";
}

TEST_F(BandwidthLimiterTest, ReadsTakeAQuarterOfWhatIsLeftAndAtLeastOneByte)
{
    struct Case {
        const char* name;
        std::uint64_t limit;
        std::uint64_t used;
        std::size_t wanted;
        std::size_t responseRead;
        std::uint64_t uploadRead;
    };
    // Response reads get a quarter of what is left but at least 1 byte, capped by the wish: 32000
    // left gives 8000, 3 left gives 1. Upload reads get the smaller of what is left and a quarter
    // of the limit: 10 left gives 10, with 32000 left they get 16000.
    const std::vector<Case> cases{
        {"no limit", 0, 5000, 16384, 16384, 0},
        {"fresh second", 64000, 0, 65536, 16000, 16000},
        {"half used", 64000, 32000, 65536, 8000, 16000},
        {"little left", 64000, 63990, 65536, 2, 10},
        {"three bytes left", 64000, 63997, 65536, 1, 3},
        {"overdrawn", 64000, 70000, 65536, 1, 0},
        {"small wish", 64000, 0, 100, 100, 16000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses a fresh limiter, so bytes from one case are not counted in the next.
        BandwidthLimiter fresh([this] { return now; });
        fresh.setMaxBandwidthPerSecond(c.limit);
        fresh.measureBandwidthUsage();
        fresh.incrementBandwidthUsedInLastSecond(c.used);
        EXPECT_EQ(fresh.isBandwidthThrottled(), c.limit > 0);
        EXPECT_EQ(fresh.maxResponseReadLength(c.wanted), c.responseRead);
        // Upload lengths are only checked when a limit is set.
        if (c.limit > 0) {
            EXPECT_EQ(fresh.maxUploadReadLength(), c.uploadRead);
        }
    }
}

TEST_F(BandwidthLimiterTest, BytesMovedBeforeALimitAreNotHeldAgainstIt)
{
    limiter.measureBandwidthUsage();
    limiter.incrementBandwidthUsedInLastSecond(100 << 20); // a large unthrottled download
    limiter.setMaxBandwidthPerSecond(64 * 1024);
    // The 100 MiB used before the limit is not counted against it once the second is measured
    // under the limit.
    limiter.measureBandwidthUsage();
    EXPECT_FALSE(limiter.isAsleep());
    // 64 KiB / 4 = 16 KiB, the share of a fresh second, so the earlier usage is not held against
    // this read.
    EXPECT_EQ(limiter.maxResponseReadLength(1 << 20), 16u * 1024);
}

TEST_F(BandwidthLimiterTest, AnUploadWithNothingLeftSleepsUntilTheSecondEnds)
{
    limiter.setMaxBandwidthPerSecond(1000);
    limiter.measureBandwidthUsage();
    limiter.incrementBandwidthUsedInLastSecond(1000);
    // When the second's whole allowance is used, an upload gets nothing and a wake-up is set for
    // the end of the second, which began at now.
    EXPECT_EQ(limiter.maxUploadReadLength(), 0u);
    ASSERT_TRUE(limiter.wakeUpTime());
    EXPECT_EQ(*limiter.wakeUpTime(), now + 1s);
}

} // namespace
