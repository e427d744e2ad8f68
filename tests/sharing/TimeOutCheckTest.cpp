// When a request has waited too long: without a body, while its first buffer-load goes out, and
// never while it is off the network.
#include "sharing/http/TimeOutCheck.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(TimeOutCheckTest, QuietTimeBodyAndSchedulingDecide)
{
    // A default time point. Only the quiet time added to it matters.
    const TimeOutCheck::Clock::time_point start{};
    struct Case {
        const char* name;
        std::chrono::milliseconds quiet;
        std::uint64_t postLength;
        std::uint64_t uploadBufferSize;
        std::uint64_t totalBytesSent;
        bool scheduled;
        double timeOut;
        bool timedOut;
    };
    // With no body, the limit is exactly timeOut: 10000 ms is not over 10 s, and 10001 ms is.
    // While the first buffer goes out, whether the buffer size is unknown (0) or sent bytes have
    // not passed it, the limit stretches to 1.5 times, so 14000 ms passes and 15001 ms times out.
    // Once more than one buffer has been sent, the plain limit applies again. Off the network, or
    // with a time-out of 0, nothing times out.
    const std::vector<Case> cases{
        {"no body, just under", 10000ms, 0, 0, 0, true, 10, false},
        {"no body, just over", 10001ms, 0, 0, 0, true, 10, true},
        {"first buffer still going out, over once", 14000ms, 5000000, 0, 0, true, 10, false},
        {"first buffer still going out, over 1.5 times", 15001ms, 5000000, 0, 0, true, 10, true},
        {"buffer known, more than it sent", 10001ms, 5000000, 2000000, 3000000, true, 10, true},
        {"buffer known, no more than it sent", 14000ms, 5000000, 2000000, 2000000, true, 10, false},
        {"off the network", 60000ms, 0, 0, 0, false, 10, false},
        {"time-out of 0", 60000ms, 0, 0, 0, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimeOutCheck check;
        check.hasReadStream = true;
        check.isScheduled = c.scheduled;
        check.lastActivityTime = start;
        check.timeOutSeconds = c.timeOut;
        check.postLength = c.postLength;
        check.uploadBufferSize = c.uploadBufferSize;
        check.totalBytesSent = c.totalBytesSent;
        EXPECT_EQ(check.shouldTimeOut(start + c.quiet), c.timedOut);
    }
    // Without a read stream, even an hour past a 1-second limit is not a time-out.
    TimeOutCheck noStream;
    noStream.isScheduled = true;
    noStream.lastActivityTime = start;
    noStream.timeOutSeconds = 1;
    EXPECT_FALSE(noStream.shouldTimeOut(start + 1h)) << "nothing to wait for without a stream";
}

} // namespace
