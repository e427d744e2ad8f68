// TLImageView: fitting, zooming, centring and compare mode.
//
// Every placement ends in one frame step (handleLayerZoomSet) on the active layer: the preview
// layer while a preview is set, else the picture layer. A fit measures the picture turned by the
// pending free rotation by its true bounding box, so it never overflows the view; the picture is
// placed unturned and its turn put back afterwards.
#include "app/imageview/TLImageView.h"

#include "app/imageview/CropProportions.h"
#include "app/imageview/ImageViewZoomGeometry.h"
#include "platform/foundation/Dispatch.h"

#include <chrono>

namespace {

// Length of an animated frame step (seconds).
constexpr double kFrameStepSeconds = 0.3;
// Redisplay of the picture after the last zoom step.
constexpr std::chrono::milliseconds kRedisplayDelay(100);
// Cursor rectangles are rebuilt once compare mode has settled.
constexpr std::chrono::milliseconds kCursorRebuildDelay(300);

// One frame animation per layer: a new step on a layer ends the one running on it.
QString frameKey(const ViewLayer& layer)
{
    return QStringLiteral("frame:") + layer.name();
}

} // namespace

// Outside compare mode the strip is zero, so only the right and bottom margins are taken off the
// bounds.
geo::Rect TLImageView::extraVisibleRect() const
{
    const double strip = compareMode_ ? bottomStrip() : 0;
    return ImageViewZoomGeometry::extraVisibleRect(bounds(), rightMargin_, bottomMargin_, strip);
}

void TLImageView::setScale(double scale)
{
    // The change is tested before the assignment, so the crop layer is redrawn only when the scale
    // really changes, while the delegate is told on every call.
    const bool changed = scale != scale_;
    scale_ = scale;
    if (changed && cropOn_)
        setNeedsDisplay(cropLayer());
    if (auto* d = delegate())
        d->imageScaleDidChange(scale_, this);
}

// This choice and fitPixels below use the same test, so the layer and the pixel size always belong
// to the same picture.
std::shared_ptr<ViewLayer> TLImageView::fitLayer() const
{
    return previewImage_.isNull() ? imageLayer_ : previewLayer_;
}

geo::Size TLImageView::fitPixels() const
{
    return previewImage_.isNull() ? correctedSize_ : correctedPreviewSize_;
}

void TLImageView::withoutImageTransform(const std::function<void()>& placement)
{
    // The placement sees the layer unturned; the saved transform is put back only if imageLayer_
    // is still set afterwards.
    const QTransform saved = imageLayer()->transform();
    imageLayer_->setTransform({});
    placement();
    if (imageLayer_)
        imageLayer_->setTransform(saved);
}

void TLImageView::zoomToFit(bool /*animated*/)
{
    if (compareMode_) {
        fitCompareMode(true);
        return;
    }
    const geo::Size pixels = fitPixels();
    // Written as !(x > 0) so a NaN size is refused as well as zero or negative ones.
    if (!(pixels.width > 0) || !(pixels.height > 0))
        return;
    const std::shared_ptr<ViewLayer> layer = fitLayer();
    // The scale is computed from the size turned by rotationAngle_, but the frame below uses the
    // unturned pixels at that scale.
    const geo::Size box = ImageViewZoomGeometry::rotatedBoundingSize(pixels, rotationAngle_);
    autoCenterEnabled_ = true;
    const geo::Rect area = extraVisibleRect();
    setScale(ImageViewZoomGeometry::fitScale(area, box));
    const geo::Rect frame = ImageViewZoomGeometry::centredFrame(
        area, ImageViewZoomGeometry::scaledSize(pixels, scale_));
    activeLayer_ = layer;
    if (layer) {
        // frame() maps the corners through the transform, so clearing it makes the comparison and
        // the step work on the unturned rectangle; the turn is restored afterwards, and no step is
        // made when the frame already matches.
        const QTransform saved = layer->transform();
        layer->setTransform({});
        if (!(frame == layer->frame()))
            handleLayerZoomSet(false, frame);
        layer->setTransform(saved);
    }
    fitRightShadow();
    // Only the free and image-size presets follow the picture; other presets keep their crop
    // frame.
    if (proportionsConstrain_ == CropProportions::kFreePreset ||
        proportionsConstrain_ == CropProportions::kImageSizePreset)
        setCropFrame(imageLayer()->frame());
    setNeedsDisplay(imageLayer_);
    setNeedsDisplay(cropLayer());
}

void TLImageView::zoomToFit(bool animated, std::function<void()> completion)
{
    const geo::Size pixels = fitPixels();
    const std::shared_ptr<ViewLayer> layer = fitLayer();
    const geo::Rect area = extraVisibleRect();
    double scale = 0;
    // With a preview that can't be fitted, the scale is the smaller ratio of picture to preview
    // size: 4000x3000 over 1000x600 gives min(4, 5) = 4.
    if (canZoomToFit() || previewImage_.isNull())
        scale = ImageViewZoomGeometry::fitScale(area, pixels, previewImage_.isNull());
    else
        scale = std::min(correctedSize_.width / correctedPreviewSize_.width,
                         correctedSize_.height / correctedPreviewSize_.height);
    setScale(scale);
    // Any turn is dropped and rotationAngle_ is cleared, so a pending free rotation is lost here.
    if (layer && !layer->hasIdentityTransform()) {
        rotationAngle_ = 0;
        layer->setTransform({});
    }
    const geo::Size scaled = ImageViewZoomGeometry::scaledSize(pixels, scale_);
    // Only x is rounded to a whole point; y keeps its fraction.
    const geo::Rect frame(std::round(static_cast<float>(area.midX() - scaled.width / 2)),
                          area.midY() - scaled.height / 2, scaled.width, scaled.height);
    activeLayer_ = layer;
    // When nothing moves, the completion runs at once; this overload never reaches
    // frameStepDidEnd.
    if (layer && frame == layer->frame()) {
        if (completion)
            completion();
    } else {
        handleLayerZoomSet(animated, frame, std::move(completion));
    }
    autoCenterEnabled_ = true;
    fitRightShadow();
}

void TLImageView::zoomToFitRect(const geo::Rect& rect, geo::Point /*centre*/, bool animated)
{
    setScale(ImageViewZoomGeometry::fitScale(rect, correctedSize_, false));
    imageLayer()->setTransform({});
    activeLayer_ = imageLayer_;
    handleLayerZoomSet(animated,
                       ImageViewZoomGeometry::centredFrame(
                           rect, ImageViewZoomGeometry::scaledSize(correctedSize_, scale_)));
    // canZoomToFit receives autoCenterEnabled_, so turning it off here keeps that state distinct
    // from a plain fit.
    autoCenterEnabled_ = false;
}

void TLImageView::zoomKeepingCentre(double newScale)
{
    const double oldScale = scale_;
    // The scale is set first so scaledSize below uses the new value; the frame keeps the current
    // centre.
    setScale(newScale);
    activeLayer_ = imageLayer();
    withoutImageTransform([&] {
        handleLayerZoomSet(false, ImageViewZoomGeometry::frameKeepingCentre(
                                      imageLayer_->frame(),
                                      ImageViewZoomGeometry::scaledSize(correctedSize_, scale_)));
    });
    // The delayed redisplay happens only when the old or the new scale is below one.
    if (oldScale < 1 || scale_ < 1)
        delayedSetNeedDisplayForImageLayer();
}

void TLImageView::zoomIn(bool /*animated*/, double factor)
{
    if (!previewImage_.isNull())
        return;
    zoomKeepingCentre(ImageViewZoomGeometry::zoomedInScale(scale_, factor));
}

void TLImageView::zoomOut(bool /*animated*/, double factor)
{
    if (!previewImage_.isNull() || !canZoomOut())
        return;
    zoomKeepingCentre(ImageViewZoomGeometry::zoomedOutScale(scale_, factor));
}

void TLImageView::zoomToActualSize(bool /*animated*/)
{
    if (!previewImage_.isNull())
        return;
    // frameStepDidEnd acts only on kLeavingCompare and kNoOperation, so with kActualSize the
    // step's end just rebuilds the cursor rects.
    operation_ = kActualSize;
    setScale(1);
    // Pictures have no size of their own in points: actual size is one point per pixel.
    activeLayer_ = imageLayer();
    withoutImageTransform([&] {
        handleLayerZoomSet(
            false, ImageViewZoomGeometry::frameKeepingCentre(imageLayer_->frame(), correctedSize_));
    });
    setNeedsDisplay(imageLayer_);
}

bool TLImageView::canZoomToFit() const
{
    ImageViewZoomGeometry::FitState state;
    state.area = extraVisibleRect();
    state.pixels = fitPixels();
    state.scale = scale_;
    state.hasPreview = !previewImage_.isNull();
    state.autoCenterEnabled = autoCenterEnabled_;
    state.rotationRadians = rotationAngle_;
    return ImageViewZoomGeometry::canZoomToFit(state);
}

bool TLImageView::canZoomIn() const
{
    return ImageViewZoomGeometry::canZoomIn(scale_);
}

bool TLImageView::canZoomOut() const
{
    return ImageViewZoomGeometry::canZoomOut(correctedSize_, scale_);
}

bool TLImageView::canZoomToActualSize() const
{
    // Not offered at 1 already, nor while a preview is shown.
    return scale_ != 1 && previewImage_.isNull();
}

void TLImageView::centerImage(bool animated)
{
    autoCenterEnabled_ = true;
    const geo::Size scaled = ImageViewZoomGeometry::scaledSize(correctedSize_, scale_);
    const geo::Rect b = bounds();
    // Half the change in bounds since previousBoundsRect_: a width growing by 200 gives dx = 100
    // and the picture moves 100 to the right. The y offset is subtracted.
    const double dx = static_cast<float>((b.size.width - previousBoundsRect_.size.width) / 2);
    const double dy = static_cast<float>((b.size.height - previousBoundsRect_.size.height) / 2);
    activeLayer_ = imageLayer();
    withoutImageTransform([&] {
        const geo::Point position = imageLayer_->model.position;
        handleLayerZoomSet(animated,
                           {position.x + dx - scaled.width / 2, position.y - dy - scaled.height / 2,
                            scaled.width, scaled.height});
    });
    // The crop frame moves by the same offsets so it stays over the picture.
    setCropFrame(cropFrame_.offsetBy(dx, -dy));
    validateCropLayerFrame();
}

void TLImageView::moveImageInContent()
{
    // kSettled is set before the early return, so the operation ends even without a picture layer.
    operation_ = kSettled;
    if (!imageLayer_)
        return;
    // Recentring, animated, happens only when the picture's centre has left the view.
    if (ImageViewZoomGeometry::isCentreOutOfView(imageLayer_->frame().center(),
                                                 geo::frameOf(*this)))
        centerImage(true);
}

void TLImageView::keepImageVisible()
{
    // d is how far the right edge overshoots the visible area; shifting by -d lines the two right
    // edges up. From fitImageIfNeeded, d is zero or more.
    const double d = imageLayer()->frame().maxX() - extraVisibleRect().maxX();
    activeLayer_ = imageLayer_;
    withoutImageTransform([&] { handleLayerZoomSet(false, imageLayer_->frame().offsetBy(-d, 0)); });
}

void TLImageView::fitImageIfNeeded(bool /*animated*/)
{
    const geo::Rect area = extraVisibleRect();
    if (imageLayer()->frame().maxX() >= area.maxX())
        keepImageVisible();
    if (cropOn_) {
        // While cropping, the crop layer covers exactly the visible area.
        cropLayer()->setFrame(area);
        setNeedsDisplay(cropLayer_);
    }
}

void TLImageView::commitChanges(bool /*animated*/)
{
    setNeedsDisplay(imageLayer());
    if (!previewImage_.isNull())
        setNeedsDisplay(previewLayer_);
}

void TLImageView::delayedSetNeedDisplayForImageLayer()
{
    imageRedisplay_.start(kRedisplayDelay, [this] { setNeedsDisplay(imageLayer()); });
}

// ---- The frame step

void TLImageView::moveLayer(const std::shared_ptr<ViewLayer>& layer, const geo::Rect& frame,
                            double seconds, std::function<void()> completion)
{
    // The shown geometry is taken before the model changes, so the animation runs from where the
    // layer appears to its new frame; zero seconds jumps straight there.
    const LayerGeometry shown = layer->presented();
    layer->setFrame(frame);
    animator_.animateToModelFrame(layer, frameKey(*layer), shown, seconds, QEasingCurve::InOutQuad,
                                  std::move(completion));
}

void TLImageView::moveActiveLayer(bool animated, const geo::Rect& frame,
                                  std::function<void()> completion)
{
    const std::shared_ptr<ViewLayer> active = activeLayer_.lock();
    // Outside compare mode the picture moves with the preview over it.
    const bool movesImageToo = !compareMode_ && active && active == previewLayer_ && imageLayer_;
    const double seconds = animated ? kFrameStepSeconds : 0;
    if (movesImageToo)
        moveLayer(imageLayer_, frame, seconds, {});
    // The active layer is held weakly; when it is gone, the completion runs at once.
    if (active)
        moveLayer(active, frame, seconds, std::move(completion));
    else if (completion)
        completion();
}

void TLImageView::handleLayerZoomSet(bool animated, const geo::Rect& frame)
{
    // This overload always ends in frameStepDidEnd; the one taking a completion redraws the
    // background and leaves the step's end to the caller.
    moveActiveLayer(animated, frame, [this] { frameStepDidEnd(); });
    fitRightShadow();
}

void TLImageView::frameStepDidEnd()
{
    // From kNoOperation the step settles and may recentre; that recentring's own step then finds
    // kSettled and stops, so it does not repeat.
    if (operation_ == kLeavingCompare) {
        operation_ = kSettled;
    } else if (operation_ == kNoOperation) {
        operation_ = kSettled;
        moveImageInContent();
    }
    resetCursorRects();
}

void TLImageView::handleLayerZoomSet(bool animated, const geo::Rect& frame,
                                     std::function<void()> completion)
{
    setNeedsDisplay(backgroundLayer_);
    moveActiveLayer(animated, frame, std::move(completion));
}

// ---- Compare mode

void TLImageView::enterCompareMode()
{
    compareMode_ = true;
    // The picture layer is shown next to the preview. Each fit calls setScale, so scale_ ends at
    // the preview's compare scale when the preview has a size.
    imageLayer()->hidden = false;
    setNeedsDisplay(imageLayer_);
    fitImageLayerToCompare(true);
    fitPreviewLayerToCompare(true);
    autoCenterEnabled_ = false;
    Dispatch::after(kCursorRebuildDelay, this, [this] { resetCursorRects(); });
}

void TLImageView::leaveCompareMode()
{
    // compareMode_ is cleared before zoomToFit, which would otherwise refit compare mode.
    // kLeavingCompare makes the step's end settle without recentring.
    operation_ = kLeavingCompare;
    compareMode_ = false;
    zoomToFit(true);
    setNeedsDisplay(previewLayer_);
    Dispatch::after(kCursorRebuildDelay, this, [this] { resetCursorRects(); });
}

void TLImageView::fitCompareMode(bool animated)
{
    fitImageLayerToCompare(animated);
    fitPreviewLayerToCompare(animated);
}

void TLImageView::fitImageLayerToCompare(bool animated)
{
    // Nothing is placed until the picture has a positive size; the preview check below does the
    // same.
    if (!(correctedSize_.width > 0) || !(correctedSize_.height > 0))
        return;
    const geo::Rect area = extraVisibleRect();
    fitLayerToCompare(imageLayer(), correctedSize_,
                      ImageViewZoomGeometry::compareImageScale(area, correctedSize_),
                      ImageViewZoomGeometry::compareImageFrame, animated);
}

void TLImageView::fitPreviewLayerToCompare(bool animated)
{
    if (!(correctedPreviewSize_.width > 0) || !(correctedPreviewSize_.height > 0))
        return;
    const geo::Rect area = extraVisibleRect();
    fitLayerToCompare(
        previewLayer(), correctedPreviewSize_,
        ImageViewZoomGeometry::comparePreviewScale(area, correctedPreviewSize_, correctedSize_),
        ImageViewZoomGeometry::comparePreviewFrame, animated);
}

void TLImageView::fitLayerToCompare(const std::shared_ptr<ViewLayer>& layer, geo::Size pixels,
                                    double scale, CompareFrame frameIn, bool animated)
{
    // The scale is set first so the frame uses it. Any turn is dropped and rotationAngle_ cleared,
    // even when the layer is the preview.
    setScale(scale);
    if (!layer->hasIdentityTransform()) {
        layer->setTransform({});
        rotationAngle_ = 0;
    }
    activeLayer_ = layer;
    handleLayerZoomSet(
        animated, frameIn(extraVisibleRect(), ImageViewZoomGeometry::scaledSize(pixels, scale_)));
}
