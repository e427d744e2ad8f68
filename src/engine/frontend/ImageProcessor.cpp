// The engine front end; see ImageProcessor.h. Every frame is read with its own layout, and extra
// photos whose size or depth differ from the photo's are refused, so nothing is ever read outside
// a picture's pixels. The cancel byte is read between the frames being stacked and once more
// before the result is written, so a cancel ends the erase wherever it comes.
#include "engine/frontend/ImageProcessor.h"

#include "engine/ImageInpainter.h"
#include "engine/frontend/EngineSamples.h"
#include "engine/frontend/HoleMap.h"
#include "platform/foundation/Dispatch.h"

#include <atomic>
#include <cstdio>
#include <new>

namespace {

constexpr std::size_t kFloatsPerPixel = 4;

bool matchesPhoto(const Picture& photo, const Picture& other)
{
    return !other.isNull() && other.size() == photo.size() &&
           other.bitsPerComponent() == photo.bitsPerComponent();
}

bool canStack(const std::vector<Picture>& images)
{
    if (images.empty() || images.front().isNull())
        return false;
    for (const Picture& image : images)
        if (!matchesPhoto(images.front(), image))
            return false;
    return true;
}

void setStatus(int* status, int value)
{
    if (status)
        *status = value;
}

bool isCancelled(unsigned char* cancelFlag)
{
    return cancelFlag &&
           std::atomic_ref<unsigned char>(*cancelFlag).load(std::memory_order_relaxed) != 0;
}

} // namespace

ImageProcessor& ImageProcessor::instance()
{
    static ImageProcessor shared;
    return shared;
}

Picture ImageProcessor::inpaintImage(const Picture& image, const Picture& mask, int method,
                                     float quality, int* status, unsigned char* cancelFlag)
{
    return inpaintImageArray({image}, mask, method, quality, status, cancelFlag);
}

Picture ImageProcessor::inpaintImageArray(const std::vector<Picture>& images, const Picture& mask,
                                          int method, float quality, int* status,
                                          unsigned char* cancelFlag)
{
    if (images.empty())
        return {};
    try {
        int width = 0, height = 0, frames = 0;
        std::vector<float> buffer = stackImages(images, mask, cancelFlag, &width, &height, &frames);
        if (buffer.empty()) {
            setStatus(status, isCancelled(cancelFlag) ? kStatusCancelled : kStatusCannotErase);
            return {};
        }
        const HoleMap holes = HoleMap::ofFrame(buffer.data(), width, height);
        std::vector<float> output(std::size_t(width) * std::size_t(height) * kFloatsPerPixel);
        int result = inpaint_image(buffer.data(), output.data(), width, height, method, frames,
                                   quality, cancelFlag, ::updateProgress, this);
        std::vector<float>().swap(buffer); // the stacked frames are not needed any more
        if (result == kStatusDone && isCancelled(cancelFlag))
            result = kStatusCancelled;
        setStatus(status, result);
        if (result != kStatusDone)
            return {};
        return EngineSamples::writeResult(images.front(), output.data(), holes);
    } catch (const std::bad_alloc&) {
        // A photo too large for memory cannot be erased; that is no reason to end the program.
        setStatus(status, kStatusCannotErase);
        return {};
    }
}

std::vector<float> ImageProcessor::mallocPixelsFromImageArray(const std::vector<Picture>& images,
                                                              const Picture& mask, int* width,
                                                              int* height, int* frames)
{
    return stackImages(images, mask, nullptr, width, height, frames);
}

std::vector<float> ImageProcessor::stackImages(const std::vector<Picture>& images,
                                               const Picture& mask, unsigned char* cancelFlag,
                                               int* width, int* height, int* frames)
{
    if (!canStack(images) || isCancelled(cancelFlag))
        return {};
    const Picture& photo = images.front();
    const std::size_t frameFloats =
        std::size_t(photo.width()) * std::size_t(photo.height()) * kFloatsPerPixel;
    std::vector<float> buffer(frameFloats * images.size());
    for (std::size_t f = 0; f < images.size(); ++f) {
        if (isCancelled(cancelFlag))
            return {};
        EngineSamples::readFrame(images[f], buffer.data() + f * frameFloats);
    }
    EngineSamples::readMask(mask, photo.width(), photo.height(), buffer.data());

    *width = photo.width();
    *height = photo.height();
    *frames = int(images.size());
    std::printf("Allocated %d frames [%dx%d]\n", *frames, *width, *height);
    return buffer;
}

void ImageProcessor::updateProgress(double percent)
{
    if (delegate_)
        delegate_->updateProgress(percent);
}

void updateProgress(double percent, void* context)
{
    auto* processor = static_cast<ImageProcessor*>(context);
    const float value = float(percent);
    Dispatch::main().async([processor, value] { processor->updateProgress(double(value)); });
}
