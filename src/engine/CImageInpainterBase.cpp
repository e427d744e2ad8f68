// Shared state of the erase engines: sizes, quality, the engine image, and the process-wide
// progress counters and cancel byte.
#include "engine/CImageInpainterBase.h"

#include <algorithm>
#include <atomic>
#include <cmath>

InpaintProgressCallback CImageInpainterBase::progress_callback = nullptr;
void* CImageInpainterBase::user_data = nullptr;
uint64_t CImageInpainterBase::progress_max = 0;
uint64_t CImageInpainterBase::progress_curr = 0;
uint64_t CImageInpainterBase::progress_step = 0;
uint64_t CImageInpainterBase::progress_prev = 0;
unsigned char* CImageInpainterBase::cancel_flag = nullptr;

CImageInpainterBase::CImageInpainterBase(int width, int height, int windowWidth, int windowHeight,
                                         int frames, unsigned char* cancel,
                                         InpaintProgressCallback callback, void* context)
    : width_(width), height_(height), windowWidth_(windowWidth), windowHeight_(windowHeight),
      frames_(frames)
{
    // Each new engine overwrites the class-wide cancel byte, callback and context and zeroes the
    // counters, so the most recently built engine's values govern every static call.
    cancel_flag = cancel;
    progress_callback = callback;
    user_data = context;
    reset_progress();
}

CImageInpainterBase::~CImageInpainterBase() = default;

void CImageInpainterBase::setQuality(float quality)
{
    quality_ = quality;
}

MaskedImagePtr CImageInpainterBase::getImage()
{
    // The image is made here, not in the constructor, because createImage is virtual and a base
    // constructor cannot reach the subclass's override.
    if (!image_)
        image_ = createImage(windowWidth_, windowHeight_);
    return image_;
}

void CImageInpainterBase::dropImage()
{
    // Releases this engine's hold on the image; the next getImage builds a fresh one.
    image_ = MaskedImagePtr();
}

void CImageInpainterBase::reset_progress()
{
    progress_max = 0;
    progress_curr = 0;
    progress_step = 0;
    progress_prev = 0;
}

void CImageInpainterBase::report_progress(double percent)
{
    if (progress_callback)
        progress_callback(percent, user_data);
}

void CImageInpainterBase::on_progress_step(uint64_t n)
{
    progress_curr += n;
    // With progress_step 0 every call reports. Example: max 1000, step 50, prev 0: a call bringing
    // curr to 333 reports ceil(33300 / 1000) = 34 percent and sets prev to 333.
    if (progress_curr >= progress_prev + progress_step) {
        progress_prev = progress_curr;
        // With no budget set there is nothing left to do.
        const double percent = progress_max == 0
                                   ? 100.0
                                   : std::ceil(static_cast<double>(progress_curr * 100) /
                                               static_cast<double>(progress_max));
        report_progress(std::min(100.0, percent));
    }
    // The cancel is checked on every step, whether or not a percent was reported.
    throw_if_cancel();
}

bool CImageInpainterBase::is_cancel_requested()
{
    // A null cancel pointer means the run can never be cancelled.
    return cancel_flag &&
           std::atomic_ref<unsigned char>(*cancel_flag).load(std::memory_order_relaxed) != 0;
}

void CImageInpainterBase::throw_if_cancel()
{
    if (is_cancel_requested())
        throw ExceptionCancel();
}

void on_inpaint_progress_step(uint64_t n)
{
    CImageInpainterBase::on_progress_step(n);
}

void throw_if_inpaint_cancelled()
{
    CImageInpainterBase::throw_if_cancel();
}
