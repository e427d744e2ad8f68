// The erase engine's face toward the application: turns the photo (and extra source photos of
// the same size), the mask and the method into the engine's buffer, runs the erase, and turns the
// result back into a picture of the photo's depth. Progress is relayed to the delegate on the
// main thread.
//
// Called on a background thread; one erase at a time in the whole process (the engine's progress
// and cancel state are process-wide). The mask marks a hole where a pixel's red, green and blue
// bytes add up to 385 or more; a mask smaller than the photo leaves the rest kept, a larger one is
// cut to the photo. Only the hole pixels of the result differ from the photo: every other pixel
// keeps its exact samples and alpha, and the hole takes the alpha of the pixels around it.
#pragma once

#include "engine/frontend/ImageProcessorDelegate.h"
#include "platform/image/Picture.h"

#include <vector>

class ImageProcessor {
public:
    // Erase statuses.
    static constexpr int kStatusDone = 0;
    static constexpr int kStatusCancelled = 1;
    static constexpr int kStatusCannotErase = 2;

    // The shared instance, made on first use.
    static ImageProcessor& instance();

    // Not owned. Set and cleared on the main thread; its owner clears it before going away.
    ImageProcessorDelegate* delegate() const { return delegate_; }
    void setDelegate(ImageProcessorDelegate* delegate) { delegate_ = delegate; }

    // inpaintImageArray with the photo alone.
    Picture inpaintImage(const Picture& image, const Picture& mask, int method, float quality,
                         int* status, unsigned char* cancelFlag);

    // Erases the mask's holes from images[0], taking patches also from the other images. Method
    // 0, 1 or 2; quality 0, 0.5 or 1. The result, or a null picture with status 1 (cancelled) or
    // 2 (cannot erase: the engine gave up, the mask was too large, or an extra photo differs from
    // the photo in size or depth). An empty array returns null and leaves the status alone.
    // cancelFlag, when not null, is polled by the engine; set it to non-zero to stop.
    Picture inpaintImageArray(const std::vector<Picture>& images, const Picture& mask, int method,
                              float quality, int* status, unsigned char* cancelFlag);

    // The engine buffer of the images and mask, with its width, height and frame count; empty
    // when the images cannot be stacked (none, a null photo, or extra photos that do not match).
    std::vector<float> mallocPixelsFromImageArray(const std::vector<Picture>& images,
                                                  const Picture& mask, int* width, int* height,
                                                  int* frames);

    // Hands the percent to the delegate, if any. Main thread.
    void updateProgress(double percent);

private:
    ImageProcessor() = default;

    // mallocPixelsFromImageArray that also gives up, with an empty buffer, once the cancel byte
    // is set.
    std::vector<float> stackImages(const std::vector<Picture>& images, const Picture& mask,
                                   unsigned char* cancelFlag, int* width, int* height, int* frames);

    ImageProcessorDelegate* delegate_ = nullptr;
};

// The engine's progress callback: context is the ImageProcessor. Posts the percent (narrowed to
// float, as the relay has always carried it) to the main thread without waiting.
void updateProgress(double percent, void* context);
