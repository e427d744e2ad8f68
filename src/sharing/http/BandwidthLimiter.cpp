// BandwidthLimiter: every value sits under one lock, taken for each step and never held while
// another lock is taken.
#include "sharing/http/BandwidthLimiter.h"

#include <algorithm>
#include <numeric>

namespace {

// How many recent seconds the average is taken over.
constexpr std::size_t trackedSeconds = 6;
// One read may take this part of an allowance.
constexpr std::uint64_t readShare = 4;

BandwidthLimiter::Clock::duration seconds(double value)
{
    return std::chrono::duration_cast<BandwidthLimiter::Clock::duration>(
        std::chrono::duration<double>(value));
}

} // namespace

BandwidthLimiter& BandwidthLimiter::shared()
{
    // Never destroyed: requests may still count while the process exits.
    static auto* limiter = new BandwidthLimiter;
    return *limiter;
}

BandwidthLimiter::BandwidthLimiter(Now now) : now_(std::move(now))
{
}

std::uint64_t BandwidthLimiter::maxBandwidthPerSecond() const
{
    std::lock_guard lock(mutex_);
    return maxBandwidthPerSecond_;
}

void BandwidthLimiter::setMaxBandwidthPerSecond(std::uint64_t bytes)
{
    std::lock_guard lock(mutex_);
    maxBandwidthPerSecond_ = bytes;
    // What was used before this limit is not held against it: a fresh second starts.
    usedInCurrentSecond_ = 0;
    measuringSecondEnds_.reset();
    wakeUpTime_.reset();
}

bool BandwidthLimiter::isBandwidthThrottled() const
{
    std::lock_guard lock(mutex_);
    return maxBandwidthPerSecond_ > 0;
}

void BandwidthLimiter::incrementBandwidthUsedInLastSecond(std::uint64_t bytes)
{
    std::lock_guard lock(mutex_);
    usedInCurrentSecond_ += bytes;
}

std::uint64_t BandwidthLimiter::averageBandwidthUsedPerSecond() const
{
    std::lock_guard lock(mutex_);
    return average_;
}

void BandwidthLimiter::measureBandwidthUsage()
{
    std::lock_guard lock(mutex_);
    const Clock::time_point now = now_();
    if (!measuringSecondEnds_ || *measuringSecondEnds_ <= now)
        recordBandwidthUsage(now);
    const std::uint64_t limit = maxBandwidthPerSecond_;
    if (limit > 0 && usedInCurrentSecond_ > limit)
        wakeUpTime_ =
            *measuringSecondEnds_ + seconds(double(usedInCurrentSecond_ - limit) / double(limit));
}

void BandwidthLimiter::recordBandwidthUsage(Clock::time_point now)
{
    if (usedInCurrentSecond_ == 0) {
        usageTracker_.clear();
    } else {
        // One entry goes for every second, whole or begun, that passed unmeasured, and the oldest
        // go while there are too many.
        double interval = measuringSecondEnds_
                              ? std::chrono::duration<double>(*measuringSecondEnds_ - now).count()
                              : 0;
        while ((interval < 0 || usageTracker_.size() >= trackedSeconds) && !usageTracker_.empty()) {
            usageTracker_.pop_front();
            interval += 1;
        }
    }
    usageTracker_.push_back(usedInCurrentSecond_);
    measuringSecondEnds_ = now + std::chrono::seconds(1);
    usedInCurrentSecond_ = 0;
    average_ = std::accumulate(usageTracker_.begin(), usageTracker_.end(), std::uint64_t(0)) /
               usageTracker_.size();
}

std::uint64_t BandwidthLimiter::allowanceLeft() const
{
    return maxBandwidthPerSecond_ > usedInCurrentSecond_
               ? maxBandwidthPerSecond_ - usedInCurrentSecond_
               : 0;
}

std::uint64_t BandwidthLimiter::maxUploadReadLength()
{
    std::lock_guard lock(mutex_);
    const std::uint64_t allowance = std::min(maxBandwidthPerSecond_ / readShare, allowanceLeft());
    if (allowance == 0 || !measuringSecondEnds_ || *measuringSecondEnds_ <= now_())
        wakeUpTime_ = measuringSecondEnds_.value_or(now_());
    return allowance;
}

std::size_t BandwidthLimiter::maxResponseReadLength(std::size_t wanted) const
{
    std::lock_guard lock(mutex_);
    if (maxBandwidthPerSecond_ == 0)
        return wanted;
    const std::uint64_t share = std::max<std::uint64_t>(allowanceLeft() / readShare, 1);
    return std::size_t(std::min<std::uint64_t>(wanted, share));
}

std::optional<BandwidthLimiter::Clock::time_point> BandwidthLimiter::wakeUpTime() const
{
    std::lock_guard lock(mutex_);
    return wakeUpTime_;
}

bool BandwidthLimiter::isAsleep() const
{
    std::lock_guard lock(mutex_);
    return wakeUpTime_ && *wakeUpTime_ > now_();
}
