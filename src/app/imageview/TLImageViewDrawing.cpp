// TLImageView: painting its layers, the crop proportion presets and the Crop button's state.
//
// Painting has no side effects. What used to happen while the crop frame was drawn (keeping the
// frame within its size limits, telling the delegate the crop's pixel size) happens when the
// crop layer is asked to redisplay, before anything is painted.
#include "app/imageview/TLImageView.h"

#include "app/imageview/CropFrameGeometry.h"
#include "app/imageview/CropOverlayPainter.h"
#include "app/imageview/CropProportions.h"
#include "app/imageview/PictureLayerContents.h"

#include <QDebug>
#include <QPainter>

#include <cmath>

// Sublayers are painted in list order, so a later layer covers an earlier one, and hidden layers
// are skipped. Only the picture, preview and crop layers draw anything here. Painting changes no
// state: the crop frame is clamped and reported earlier, in setNeedsDisplayCropLayer.
void TLImageView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const geo::YFlip flip = geo::YFlip::inside(*this);
    for (const auto& layer : sublayers_) {
        if (layer->hidden)
            continue;
        if (layer == imageLayer_) {
            paintPictureLayer(painter, *layer, image_);
        } else if (layer == previewLayer_) {
            paintPictureLayer(painter, *layer, previewImage_);
            // The animation layer has no place of its own in the layer list. It is painted right
            // after the preview, so it always sits directly above the preview and below any later
            // layer.
            if (animationLayer_)
                PictureLayerContents::draw(painter, animationLayer_->contents,
                                           animationLayer_->presented(), flip);
        } else if (layer == cropLayer_) {
            CropOverlayPainter::paint(painter, cropOverlay(), flip);
        }
    }
}

void TLImageView::paintPictureLayer(QPainter& painter, ViewLayer& layer, const Picture& picture)
{
    // The cached contents are rebuilt from the picture, the layer model, the view bounds and the
    // device pixel ratio before each draw. The draw itself uses the presented geometry, which can
    // differ from the model while an animation runs.
    PictureLayerContents::update(layer.contents, picture, layer.model, bounds(),
                                 devicePixelRatioF());
    PictureLayerContents::draw(painter, layer.contents, layer.presented(),
                               geo::YFlip::inside(*this));
}

CropOverlay TLImageView::cropOverlay() const
{
    CropOverlay overlay;
    // Without a crop layer, the overlay is laid out over the whole view.
    overlay.layerFrame = cropLayer_ ? cropLayer_->presented().frame() : bounds();
    overlay.cropFrame = cropFrame_;
    overlay.highlightedHandle = cropDragCornerIndex_;
    // Edge handles appear only under the free preset, as in hitTest and resetCursorRects, which
    // also skip edges when a preset is set.
    overlay.showsEdgeHandles = proportionsConstrain_ == CropProportions::kFreePreset;
    overlay.sizeText = QStringLiteral("%1x%2").arg(cropWidthInPixels()).arg(cropHeightInPixels());
    overlay.showsSizeText = isNeedShowCropFrameSize();
    return overlay;
}

void TLImageView::setNeedsDisplayCropLayer()
{
    if (!cropLayer_)
        return;
    cropLayer_->setNeedsDisplay();
    // The frame is clamped and its pixel size reported only while cropping is on, the layer is
    // visible, and both the scale and the size limit are positive. Otherwise the frame stays as it
    // is and only a repaint is asked for.
    if (cropOn_ && !cropLayer_->hidden && scale_ > 0 && maxCropWidthHeight_ > 0) {
        validateCropFrameSize();
        if (auto* d = delegate())
            d->cropResolutionWidth(cropWidthInPixels(), cropHeightInPixels(), this);
    }
    update();
}

void TLImageView::validateCropFrameSize()
{
    const geo::Rect validated = CropFrameGeometry::validatedFrame(cropFrame_, cropLimits());
    // The frame is replaced only when clamping changed it, because setCropFrame also records the
    // current bounds in previousBoundsRect_.
    if (!(validated == cropFrame_))
        setCropFrame(validated);
}

bool TLImageView::isNeedShowCropFrameSize() const
{
    return CropFrameGeometry::isNeedShowCropFrameSize(cropFrame_, bounds());
}

void TLImageView::setProportionsConstrain(int preset)
{
    // An unknown preset is logged and leaves the preset, the text and the frame unchanged.
    if (!CropProportions::isValidPreset(preset)) {
        qWarning() << "There is no crop proportion preset" << preset;
        return;
    }
    proportionsConstrain_ = preset;
    setProportionsConstrainText(CropProportions::presetText(preset));
    const std::optional<geo::Point> aspect = CropProportions::presetAspect(preset, correctedSize_);
    // When the preset gives no aspect, the stored aspect is kept, but fittedFrame receives the
    // empty optional.
    if (aspect)
        proportionsConstrainAspect_ = *aspect;
    setCropFrame(CropProportions::fittedFrame(cropFrame_, imageLayer()->frame().center(), aspect,
                                              bounds().size));
    validateCropButton();
    setNeedsDisplay(cropLayer());
}

void TLImageView::validateCropButton()
{
    // Truncating first means a turn of less than a degree does not count. For example, 0.9 becomes
    // 0 (not rotated), 359.7 becomes 359 (rotated), and 720.4 becomes 720, whose remainder is 0
    // (not rotated).
    const double turned = std::trunc(rotationAngle());
    const bool rotated = std::fmod(turned, 360.0) != 0;
    const CropFrameGeometry::CropButtonState state = CropFrameGeometry::cropButtonState(
        cropFrame_, imageLayer()->frame(), rotated || flippedHorizontal_ || flippedVertical_,
        haveChanges_);
    if (state.clearsPendingChanges)
        haveChanges_ = false;
    if (auto* d = delegate())
        d->setStateForCropButton(state.enabled);
}
