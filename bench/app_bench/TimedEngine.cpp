// The watched engine of the cancel benchmark (see the header).
#include "TimedEngine.h"

namespace appbench {

void TimedEngine::setDelegate(ProgressHandler progress)
{
    // Counts the report and keeps its percent before handing it on; the caller's handler is moved
    // into the wrapper.
    ImageProcessorEngine::setDelegate([this, progress = std::move(progress)](double percent) {
        ++reports_;
        lastPercent_ = percent;
        progress(percent);
    });
}

template <class Run> Picture TimedEngine::timed(Run&& run)
{
    // Each time is stored before its flag. Both are sequentially consistent atomics, so a reader
    // that sees the flag true also reads the matching time.
    startedAt_ = Clock::now().time_since_epoch().count();
    started_ = true;
    // The result is held so that the return time is taken only after the engine call has finished.
    const Picture result = run();
    returnedAt_ = Clock::now().time_since_epoch().count();
    returned_ = true;
    return result;
}

Picture TimedEngine::inpaintImage(const Picture& image, const Picture& mask, int method,
                                  float quality, int* status, std::uint8_t* cancelFlag)
{
    return timed([&] {
        return ImageProcessorEngine::inpaintImage(image, mask, method, quality, status, cancelFlag);
    });
}

Picture TimedEngine::inpaintImageArray(const std::vector<Picture>& images, const Picture& mask,
                                       int method, float quality, int* status,
                                       std::uint8_t* cancelFlag)
{
    return timed([&] {
        return ImageProcessorEngine::inpaintImageArray(images, mask, method, quality, status,
                                                       cancelFlag);
    });
}

// The two times are left as they were; they mean something only once their flags are true again.
void TimedEngine::reset()
{
    reports_ = 0;
    lastPercent_ = 0;
    started_ = false;
    returned_ = false;
}

} // namespace appbench
