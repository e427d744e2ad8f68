#pragma once
// The bandwidth throttle all requests share. It counts the bytes moved in the current measuring
// second, keeps the totals of the last six seconds (whose mean is the average usage), and, when a
// limit is set, decides how much a request may read now and until when throttled requests stay
// off the network: a second whose total went over the limit pays for the overshoot with extra
// sleep after it ends. Requests are paused by taking their streams off the network, never by
// making a thread sleep. Time comes from an injected clock, so the arithmetic can be tested.
//
//   BandwidthLimiter::shared().setMaxBandwidthPerSecond(64 * 1024);   // 0: no limit
#include "sharing/http/BandwidthThrottle.h"

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

class BandwidthLimiter : public BandwidthThrottle {
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;

    static BandwidthLimiter& shared();
    explicit BandwidthLimiter(Now now = Clock::now);

    std::uint64_t maxBandwidthPerSecond() const;
    // A new limit starts a fresh measuring second: bytes moved before it do not count against it.
    void setMaxBandwidthPerSecond(std::uint64_t bytes);
    bool isBandwidthThrottled() const override;
    void incrementBandwidthUsedInLastSecond(std::uint64_t bytes) override;
    // The integer mean of the recent seconds' totals.
    std::uint64_t averageBandwidthUsedPerSecond() const;

    // Closes the measuring second once it has passed, and with a limit sets the wake-up time when
    // the second's total went over it.
    void measureBandwidthUsage();
    // What a body stream may read now: a quarter of the limit, no more than what is left of this
    // second's allowance (0 when overdrawn).
    std::uint64_t maxUploadReadLength() override;
    // How much of wanted an answer may read now: a quarter of what is left of the allowance, at
    // least one byte; all of wanted without a limit.
    std::size_t maxResponseReadLength(std::size_t wanted) const;
    // The time until which throttled requests stay off the network.
    std::optional<Clock::time_point> wakeUpTime() const;
    bool isAsleep() const;

private:
    void recordBandwidthUsage(Clock::time_point now);
    std::uint64_t allowanceLeft() const;

    Now now_;
    mutable std::mutex mutex_;
    std::uint64_t maxBandwidthPerSecond_ = 0;
    std::uint64_t usedInCurrentSecond_ = 0;
    std::optional<Clock::time_point> measuringSecondEnds_;
    std::deque<std::uint64_t> usageTracker_;
    std::uint64_t average_ = 0;
    std::optional<Clock::time_point> wakeUpTime_;
};
