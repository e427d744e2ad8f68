// Wall-clock timer from the time of day, microsecond resolution.
#include "engine/Timer.h"

namespace {

// Total microseconds of a time of day: {2 s, 500000 us} gives 2500000.
double microseconds(const timeval& t)
{
    return static_cast<double>(t.tv_sec) * 1000000.0 + static_cast<double>(t.tv_usec);
}

} // namespace

void Timer::start()
{
    stopped_ = false;
    gettimeofday(&startTime_, nullptr);
}

void Timer::stop()
{
    stopped_ = true;
    gettimeofday(&endTime_, nullptr);
}

double Timer::getElapsedTimeInMicroSec()
{
    // While the timer runs, each reading refreshes endTime_, so it gives the time since start;
    // after stop it stays fixed at the stop time.
    if (!stopped_)
        gettimeofday(&endTime_, nullptr);
    return microseconds(endTime_) - microseconds(startTime_);
}

double Timer::getElapsedTimeInMilliSec()
{
    return getElapsedTimeInMicroSec() * 0.001;
}

double Timer::getElapsedTimeInSec()
{
    return getElapsedTimeInMicroSec() * 0.000001;
}

double Timer::getElapsedTime()
{
    return getElapsedTimeInSec();
}
