#pragma once
// Whether a running request has waited too long for the network. Nothing times out while it is
// off the network (not scheduled, for instance while the bandwidth throttle holds it) or when its
// time-out is 0. A request without a body times out after the time-out without activity; one whose
// first buffer-load of body is still going out gets half as long again, because the system may
// take its whole send buffer at once and report nothing while it drains.
#include <chrono>
#include <cstdint>
#include <optional>

struct TimeOutCheck {
    using Clock = std::chrono::steady_clock;

    bool hasReadStream = false;
    bool isScheduled = false;
    std::optional<Clock::time_point> lastActivityTime;
    double timeOutSeconds = 0;
    std::uint64_t postLength = 0;
    std::uint64_t uploadBufferSize = 0;
    std::uint64_t totalBytesSent = 0;

    bool shouldTimeOut(Clock::time_point now) const;
};
