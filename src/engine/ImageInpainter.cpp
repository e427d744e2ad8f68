// The erase driver: finds the box of the hole, cuts a work window around it (wider at higher
// quality), copies the window of every frame into the engine image with the mask coded as pixel
// states, refuses masks covering half the frame or more, runs the chosen engine and pastes its
// result back into a copy of the photo. Engine exceptions become the status; log lines go to
// standard output.
//
// Only hole pixels take the engine's colours: every other pixel comes back with the exact values
// it came in with. A hole one pixel thin gets a box grown by a pixel so that it can be filled.
// Colours far outside any photo's range (and values that are not numbers) are brought to a
// large finite bound as they enter the engine, so that its squared differences stay finite. The
// cancel byte is read between the steps and in the row loops of every large copy, and once more
// before "done" is returned.
#include "engine/ImageInpainter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_reduce.h>

#include "engine/CImageInpainter.h"
#include "engine/InpaintRunScope.h"
#include "engine/MultiScaleEngine.h"
#include "engine/Timer.h"

namespace {

// Floats per pixel of the engine buffer, and where the mask value sits.
constexpr std::size_t kChannels = 4;
constexpr std::size_t kMaskChannel = 3;
constexpr float kMaskHole = 0.0f;
constexpr float kMaskForbidden = 1.0f;
constexpr float kMaskKeep = 255.0f;

// Raised when the holes cover half the frame or more.
struct LargeMaskRefused {};

// The smallest margin around the hole box, in pixels.
constexpr int kMinMargin = 50;

// The largest colour magnitude the engine works with, on its 0-255 scale: far above any photo's
// values, and small enough that sums of squared differences over a patch stay finite in floats.
constexpr float kColourLimit = 1e12f;

// Area of the frame, for the large-mask limit.
constexpr long long frameArea(int width, int height)
{
    return static_cast<long long>(width) * static_cast<long long>(height);
}

struct Box {
    int minX = INT_MAX;
    int minY = INT_MAX;
    int maxX = INT_MIN;
    int maxY = INT_MIN;
    bool hasHole = false; // forbidden pixels alone leave nothing to fill

    void add(int x, int y, bool hole)
    {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        hasHole = hasHole || hole;
    }
    static Box join(const Box& a, const Box& b)
    {
        return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX),
                std::max(a.maxY, b.maxY), a.hasHole || b.hasHole};
    }
    // At least two pixels wide and high.
    bool isFillable() const { return minX < maxX && minY < maxY; }

    // A box one pixel thin grown by a pixel on each side the frame allows.
    Box grownToFillable(int width, int height) const
    {
        Box grown = *this;
        if (minX == maxX) {
            grown.minX = std::max(0, minX - 1);
            grown.maxX = std::min(width - 1, maxX + 1);
        }
        if (minY == maxY) {
            grown.minY = std::max(0, minY - 1);
            grown.maxY = std::min(height - 1, maxY + 1);
        }
        return grown;
    }
};

struct WorkWindow {
    int x0;
    int y0;
    int width;
    int height;
};

// A view of the engine buffer.
struct EngineBuffer {
    const float* data;
    int width;
    int height;

    const float* pixel(int frame, int x, int y) const
    {
        const std::size_t index =
            (static_cast<std::size_t>(frame) * static_cast<std::size_t>(height) +
             static_cast<std::size_t>(y)) *
                static_cast<std::size_t>(width) +
            static_cast<std::size_t>(x);
        return data + index * kChannels;
    }
};

float clampQuality(float quality)
{
    if (quality > CImageInpainterBase::QUALITY_HIGH) {
        std::printf("WARNING! inpaint_image: quality > %f\n", CImageInpainterBase::QUALITY_HIGH);
        return CImageInpainterBase::QUALITY_HIGH;
    }
    // Also catches a quality that is not a number.
    if (!(quality >= CImageInpainterBase::QUALITY_LOW)) {
        std::printf("WARNING! inpaint_image: quality < %f\n", CImageInpainterBase::QUALITY_LOW);
        return CImageInpainterBase::QUALITY_LOW;
    }
    return quality;
}

// Box of the hole and forbidden pixels of frame 0.
Box findHoleBox(const EngineBuffer& buffer)
{
    const Box box = tbb::parallel_reduce(
        tbb::blocked_range<int>(0, buffer.height), Box{},
        [&](const tbb::blocked_range<int>& rows, Box box) {
            for (int y = rows.begin(); y < rows.end(); ++y) {
                if (CImageInpainterBase::is_cancel_requested())
                    return box;
                for (int x = 0; x < buffer.width; ++x) {
                    const float mask = buffer.pixel(0, x, y)[kMaskChannel];
                    if (mask == kMaskHole || mask == kMaskForbidden)
                        box.add(x, y, mask == kMaskHole);
                }
            }
            return box;
        },
        Box::join);
    CImageInpainterBase::throw_if_cancel();
    return box;
}

WorkWindow workWindow(const Box& box, int width, int height, float quality)
{
    int boxWidth = box.maxX - box.minX + 1;
    int boxHeight = box.maxY - box.minY + 1;
    if (quality > CImageInpainterBase::QUALITY_MEDIUM) {
        // Higher quality looks for sources further from the hole.
        const float growth = (quality - CImageInpainterBase::QUALITY_MEDIUM) * 2.0f;
        boxWidth += static_cast<int>(static_cast<float>(width - boxWidth) * growth);
        boxHeight += static_cast<int>(static_cast<float>(height - boxHeight) * growth);
    }
    const int marginX = std::max(kMinMargin, boxWidth);
    const int marginY = std::max(kMinMargin, boxHeight);
    const int x0 = std::max(0, box.minX - marginX);
    const int y0 = std::max(0, box.minY - marginY);
    const int x1 = static_cast<int>(std::min<long long>(width, 1LL + box.maxX + marginX));
    const int y1 = static_cast<int>(std::min<long long>(height, 1LL + box.maxY + marginY));
    return {x0, y0, x1 - x0, y1 - y0};
}

std::unique_ptr<CImageInpainterBase> makeEngine(int method, int width, int height,
                                                const WorkWindow& window, int frames,
                                                unsigned char* cancel,
                                                InpaintProgressCallback callback, void* context)
{
    if (method == 0) {
        return std::make_unique<CImageInpainter>(width, height, window.width, window.height, frames,
                                                 cancel, callback, context);
    }
    return makeMultiScaleEngine(method, width, height, window.width, window.height, frames, cancel,
                                callback, context);
}

// A colour the engine can compute with: finite and within the colour limit.
float boundedColour(float value)
{
    if (std::isnan(value))
        return 0.0f;
    return std::clamp(value, -kColourLimit, kColourLimit);
}

uint8_t stateOfMask(float mask)
{
    if (mask == kMaskHole)
        return MaskedImage::MASKED;
    if (mask == kMaskForbidden)
        return MaskedImage::FORBIDDEN;
    return MaskedImage::CLEAR;
}

// Copies the window of every frame into the engine image, frames stacked; returns the number of
// hole pixels.
long long copyWindowIntoImage(const EngineBuffer& buffer, int frames, const WorkWindow& window,
                              MaskedImage& image)
{
    const int rows = window.height * frames;
    return tbb::parallel_reduce(
        tbb::blocked_range<int>(0, rows), 0LL,
        [&](const tbb::blocked_range<int>& range, long long holes) {
            for (int row = range.begin(); row < range.end(); ++row) {
                if (CImageInpainterBase::is_cancel_requested())
                    return holes;
                const int frame = row / window.height;
                const float* in = buffer.pixel(frame, window.x0, window.y0 + row % window.height);
                MaskedImage::pixel_t* out = image.row(row);
                for (int c = 0; c < window.width; ++c, in += kChannels) {
                    const uint8_t state = stateOfMask(in[kMaskChannel]);
                    out[c] = {boundedColour(in[0]),
                              boundedColour(in[1]),
                              boundedColour(in[2]),
                              0,
                              0,
                              state,
                              0};
                    holes += state == MaskedImage::MASKED ? 1 : 0;
                }
            }
            return holes;
        },
        [](long long a, long long b) { return a + b; });
}

// Frame 0 of the source into the destination with every mask value set to keep.
void copyPhoto(const EngineBuffer& buffer, float* destination)
{
    const std::size_t rowFloats = static_cast<std::size_t>(buffer.width) * kChannels;
    tbb::parallel_for(tbb::blocked_range<int>(0, buffer.height),
                      [&](const tbb::blocked_range<int>& rows) {
                          for (int y = rows.begin(); y < rows.end(); ++y) {
                              if (CImageInpainterBase::is_cancel_requested())
                                  return;
                              const float* in = buffer.pixel(0, 0, y);
                              float* out = destination + (in - buffer.data);
                              std::memcpy(out, in, rowFloats * sizeof(float));
                              for (std::size_t i = kMaskChannel; i < rowFloats; i += kChannels)
                                  out[i] = kMaskKeep;
                          }
                      });
    CImageInpainterBase::throw_if_cancel();
}

// The engine's colours of frame 0 into the hole pixels of the photo's copy.
void pasteResult(const EngineBuffer& buffer, const WorkWindow& window, const MaskedImage& result,
                 float* destination)
{
    copyPhoto(buffer, destination);
    tbb::parallel_for(
        tbb::blocked_range<int>(0, window.height), [&](const tbb::blocked_range<int>& rows) {
            for (int r = rows.begin(); r < rows.end(); ++r) {
                if (CImageInpainterBase::is_cancel_requested())
                    return;
                const float* in = buffer.pixel(0, window.x0, window.y0 + r);
                float* out = destination + (in - buffer.data);
                const MaskedImage::pixel_t* engine = result.row(r);
                for (int c = 0; c < window.width; ++c, in += kChannels, out += kChannels) {
                    if (in[kMaskChannel] != kMaskHole)
                        continue;
                    out[0] = engine[c].red;
                    out[1] = engine[c].green;
                    out[2] = engine[c].blue;
                }
            }
        });
    CImageInpainterBase::throw_if_cancel();
}

// Runs one engine over the window; returns the status.
int runEngine(const EngineBuffer& buffer, float* destination, int method, int frames, float quality,
              const WorkWindow& window, unsigned char* cancel, InpaintProgressCallback callback,
              void* context)
{
    std::unique_ptr<CImageInpainterBase> engine =
        makeEngine(method, buffer.width, buffer.height, window, frames, cancel, callback, context);
    engine->setQuality(quality);
    MaskedImagePtr image = engine->getImage();
    CImageInpainterBase::throw_if_cancel();
    const long long holes = copyWindowIntoImage(buffer, frames, window, *image);
    CImageInpainterBase::throw_if_cancel();
    if (holes >= frameArea(buffer.width, buffer.height) / 2)
        throw LargeMaskRefused();
    if (method != 0) {
        image->setGradients();
        CImageInpainterBase::throw_if_cancel();
    }
    image = MaskedImagePtr();
    const MaskedImagePtr result = engine->inpaint();
    CImageInpainterBase::throw_if_cancel();
    pasteResult(buffer, window, *result, destination);
    return kInpaintStatusDone;
}

// The run after the arguments were checked: the hole box, the window and the engine.
int eraseHoles(const EngineBuffer& buffer, float* destination, int method, int frames,
               float quality, unsigned char* cancel, InpaintProgressCallback callback,
               void* context)
{
    CImageInpainterBase::throw_if_cancel();
    Box box = findHoleBox(buffer);
    if (!box.hasHole) {
        copyPhoto(buffer, destination);
        CImageInpainterBase::throw_if_cancel();
        return kInpaintStatusDone;
    }
    box = box.grownToFillable(buffer.width, buffer.height);
    if (!box.isFillable())
        throw CImageInpainterBase::ExceptionCannotInpaint(); // a frame one pixel thin
    const WorkWindow window = workWindow(box, buffer.width, buffer.height, quality);
    std::printf("Method: %d window: [%dx%d]\n", method + 1, window.width, window.height);
    return runEngine(buffer, destination, method, frames, quality, window, cancel, callback,
                     context);
}

} // namespace

int inpaint_image(const float* source, float* destination, int width, int height, int method,
                  int frames, float quality, unsigned char* cancel,
                  InpaintProgressCallback callback, void* context)
{
    if (!source || !destination || width <= 0 || height <= 0 || frames < 1) {
        std::printf("inpaint_image: invalid arguments\n");
        return kInpaintStatusCannotInpaint;
    }
    Timer timer;
    timer.start();
    const InpaintRunScope run(cancel, callback, context);
    quality = clampQuality(quality);
    const EngineBuffer buffer{source, width, height};

    int status = kInpaintStatusDone;
    try {
        status =
            eraseHoles(buffer, destination, method, frames, quality, cancel, callback, context);
    } catch (const LargeMaskRefused&) {
        // Ends the run without further lines.
        std::printf("Large mask canceled\n");
        std::fflush(stdout);
        return kInpaintStatusCannotInpaint;
    } catch (const CImageInpainterBase::ExceptionCancel&) {
        std::printf("Cancelled\n");
        status = kInpaintStatusCancelled;
    } catch (const CImageInpainterBase::ExceptionCannotInpaint&) {
        std::printf("Cannot Inpaint\n");
        status = kInpaintStatusCannotInpaint;
    } catch (const std::exception& e) {
        // Out of memory and the like: report that the erase failed instead of ending the process.
        std::printf("Cannot Inpaint: %s\n", e.what());
        status = kInpaintStatusCannotInpaint;
    }
    std::printf("MaskedImages: %d\n", MaskedImage::instances.load());
    std::printf("NNFs: %d\n", multiScaleFieldInstances());
    timer.stop();
    std::printf("Time: %f ms\n", timer.getElapsedTimeInMilliSec());
    std::fflush(stdout);
    return status;
}
