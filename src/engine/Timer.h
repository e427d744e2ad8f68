#pragma once
// Wall-clock timer of an erase run, for the engine's log lines.
#include <sys/time.h>

class Timer {
public:
    void start();
    void stop();
    double getElapsedTimeInMicroSec();
    double getElapsedTimeInMilliSec();
    double getElapsedTimeInSec();
    double getElapsedTime();

private:
    timeval startTime_{};
    timeval endTime_{};
    bool stopped_ = false;
};
