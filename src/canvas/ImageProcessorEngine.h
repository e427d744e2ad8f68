#pragma once
// The erase engine the canvas uses in the application: the engine front end (ImageProcessor).
// Progress reaches the handler on the main thread.
#include "canvas/EraseEngine.h"

class ImageProcessorEngine : public EraseEngine {
public:
    void setDelegate(ProgressHandler progress) override;
    Picture inpaintImage(const Picture& image, const Picture& mask, int method, float quality,
                         int* status, std::uint8_t* cancelFlag) override;
    Picture inpaintImageArray(const std::vector<Picture>& images, const Picture& mask, int method,
                              float quality, int* status, std::uint8_t* cancelFlag) override;
};
