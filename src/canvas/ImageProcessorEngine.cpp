// The engine front end behind the canvas's engine interface. The front end's delegate is one
// object that lives for the process, so no relayed progress can reach a delegate that is gone.
#include "canvas/ImageProcessorEngine.h"

#include "engine/frontend/ImageProcessor.h"

namespace {

class ProgressForwarder : public ImageProcessorDelegate {
public:
    // Main thread only, like the relay that calls updateProgress.
    void setHandler(EraseEngine::ProgressHandler handler) { handler_ = std::move(handler); }
    void updateProgress(double percent) override
    {
        if (handler_)
            handler_(percent);
    }

private:
    EraseEngine::ProgressHandler handler_;
};

ProgressForwarder& forwarder()
{
    static ProgressForwarder instance;
    return instance;
}

} // namespace

void ImageProcessorEngine::setDelegate(ProgressHandler progress)
{
    forwarder().setHandler(std::move(progress));
    ImageProcessor::instance().setDelegate(&forwarder());
}

Picture ImageProcessorEngine::inpaintImage(const Picture& image, const Picture& mask, int method,
                                           float quality, int* status, std::uint8_t* cancelFlag)
{
    return ImageProcessor::instance().inpaintImage(image, mask, method, quality, status,
                                                   cancelFlag);
}

Picture ImageProcessorEngine::inpaintImageArray(const std::vector<Picture>& images,
                                                const Picture& mask, int method, float quality,
                                                int* status, std::uint8_t* cancelFlag)
{
    return ImageProcessor::instance().inpaintImageArray(images, mask, method, quality, status,
                                                        cancelFlag);
}
