#pragma once
// The real engine front end, watched for the cancel benchmark: the progress reports the window
// receives (count and last percent, main thread), and when the engine call began and returned.
#include "canvas/ImageProcessorEngine.h"

#include <atomic>
#include <chrono>

namespace appbench {

class TimedEngine : public ImageProcessorEngine {
public:
    using Clock = std::chrono::steady_clock;

    void setDelegate(ProgressHandler progress) override;
    Picture inpaintImage(const Picture& image, const Picture& mask, int method, float quality,
                         int* status, std::uint8_t* cancelFlag) override;
    Picture inpaintImageArray(const std::vector<Picture>& images, const Picture& mask, int method,
                              float quality, int* status, std::uint8_t* cancelFlag) override;

    // Forgets the last run.
    void reset();
    int reports() const { return reports_; }
    double lastPercent() const { return lastPercent_; }
    bool hasStarted() const { return started_.load(); }
    bool hasReturned() const { return returned_.load(); }
    Clock::time_point startedAt() const
    {
        return Clock::time_point(Clock::duration(startedAt_.load()));
    }
    Clock::time_point returnedAt() const
    {
        return Clock::time_point(Clock::duration(returnedAt_.load()));
    }

private:
    template <class Run> Picture timed(Run&& run);

    int reports_ = 0;
    double lastPercent_ = 0;
    std::atomic<bool> started_ = false;
    std::atomic<bool> returned_ = false;
    std::atomic<Clock::rep> startedAt_ = 0;
    std::atomic<Clock::rep> returnedAt_ = 0;
};

} // namespace appbench
