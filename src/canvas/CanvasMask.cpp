// The canvas's mask (see the header).
#include "canvas/CanvasMask.h"

#include "canvas/CanvasGraph.h"
#include "platform/ci/Accumulator.h"
#include "platform/ci/Filter.h"

namespace {

// Opaque black is the mask with no marks; the accumulator is filled with it when built and when
// cleared.
constexpr ci::Color kNoMarks{0, 0, 0, 1};

ci::Image opaqueBlack()
{
    return CanvasGraph::constantColor(kNoMarks);
}

} // namespace

CanvasMask::CanvasMask()
    : compose_(ci::Filter::filterWithName("ComposeTwoMasks")),
      erase_(ci::Filter::filterWithName("EraseFilter"))
{
}

CanvasMask::~CanvasMask() = default;

void CanvasMask::setImage(const ci::Image& image)
{
    // Without an accumulator the image is kept as given; with one it is written into the pixels
    // and the mask becomes the accumulator's picture, so both agree.
    if (!accumulator_) {
        image_ = image;
        return;
    }
    accumulator_->setImage(image);
    image_ = accumulator_->image();
}

void CanvasMask::clearMarks()
{
    // Before the first layout there are no pixels to fill, so the mask becomes null.
    if (!accumulator_) {
        image_ = {};
        return;
    }
    accumulator_->fill(kNoMarks);
    image_ = accumulator_->image();
}

void CanvasMask::readAccumulator()
{
    if (accumulator_)
        image_ = accumulator_->image();
}

void CanvasMask::setAccumulator(std::shared_ptr<ci::Accumulator> accumulator)
{
    accumulator_ = std::move(accumulator);
}

void CanvasMask::rebuildAccumulator(const ci::Rect& extent)
{
    auto accumulator = std::make_shared<ci::Accumulator>(extent, ci::PixelFormat::RGBA16);
    accumulator->fill(kNoMarks);
    if (accumulator_)
        accumulator->setImage(
            CanvasGraph::sourceOver(accumulator_->image(), opaqueBlack()).croppedTo(extent));
    accumulator_ = std::move(accumulator);
    image_ = accumulator_->image();
}

void CanvasMask::beginStroke()
{
    maskAtPress_ = image_;
    // The accumulator is emptied so the stroke's dabs are gathered alone, apart from the mask of
    // the press kept above.
    if (accumulator_)
        accumulator_->clear();
}

void CanvasMask::showStrokeLayer(const ci::Image& layer, bool erase)
{
    // With no kept mask the stroke's layer alone is the mask.
    if (maskAtPress_.isNull()) {
        image_ = layer;
        return;
    }
    ci::Filter& filter = composite(erase);
    filter.setValue("inputImage", maskAtPress_);
    filter.setValue("inputImageSecond", layer);
    image_ = filter.outputImage();
}

void CanvasMask::endStroke()
{
    if (accumulator_ && image_ != accumulator_->image()) {
        accumulator_->clear();
        accumulator_->setImage(image_);
        image_ = accumulator_->image();
    }
    maskAtPress_ = {};
}

const ci::Image& CanvasMask::resync()
{
    // The flag stays set while there is no accumulator, so the resync happens once one is set.
    if (!needsResync_ || !accumulator_)
        return image_;
    // A mask that is the accumulator's own picture is in its pixels already.
    if (image_ != accumulator_->image()) {
        accumulator_->clear();
        accumulator_->setImage(image_);
        image_ = accumulator_->image();
    }
    needsResync_ = false;
    return image_;
}

ci::Filter& CanvasMask::composite(bool erase) const
{
    return erase ? *erase_ : *compose_;
}
