// TimeOutCheck: the elapsed time is compared in seconds as doubles, like the time-out itself.
#include "sharing/http/TimeOutCheck.h"

namespace {

// How much longer a request may wait while its first buffer-load of body goes out.
constexpr double firstBufferGrace = 1.5;

} // namespace

bool TimeOutCheck::shouldTimeOut(Clock::time_point now) const
{
    if (!hasReadStream || !isScheduled || !lastActivityTime || timeOutSeconds <= 0)
        return false;
    const double elapsed = std::chrono::duration<double>(now - *lastActivityTime).count();
    if (elapsed <= timeOutSeconds)
        return false;
    if (postLength == 0)
        return true;
    if (uploadBufferSize > 0 && totalBytesSent > uploadBufferSize)
        return true;
    return elapsed > firstBufferGrace * timeOutSeconds;
}
