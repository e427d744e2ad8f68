#pragma once
// The erase engine as the canvas's erase hand-off calls it, on the erase queue. The application
// uses the engine front end (ImageProcessorEngine); tests give the canvas a fake.
#include "platform/image/Picture.h"

#include <cstdint>
#include <functional>
#include <vector>

class EraseEngine {
public:
    // Erase status.
    enum Status { Done = 0, Cancelled = 1, CannotErase = 2 };
    // Receives progress percents (0 to 100) on the main thread.
    using ProgressHandler = std::function<void(double percent)>;

    virtual ~EraseEngine() = default;

    // Where progress goes for the following runs.
    virtual void setDelegate(ProgressHandler progress) = 0;
    // Erases the mask's holes from the photo; null with a status other than Done.
    // `cancelFlag` is read atomically by the engine; 1 stops the run.
    virtual Picture inpaintImage(const Picture& image, const Picture& mask, int method,
                                 float quality, int* status, std::uint8_t* cancelFlag) = 0;
    // The same with extra source photos of the photo's size after the photo.
    virtual Picture inpaintImageArray(const std::vector<Picture>& images, const Picture& mask,
                                      int method, float quality, int* status,
                                      std::uint8_t* cancelFlag) = 0;
};
