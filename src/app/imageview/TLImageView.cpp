// TLImageView: set-up, the layer tree, the picture and the compare preview.
//
// The view is its own root layer (transparent); its sublayers are painted bottom first: the
// picture ("photo"), the preview ("preview", compare mode) with the old preview fading out over
// it, and the crop overlay ("crop") on top. The decorative layers ("background", "leftShadow",
// "rightShadow") exist only when asked for; nothing draws in them.
#include "app/imageview/TLImageView.h"

#include "app/imageview/CropFrameGeometry.h"
#include "platform/foundation/NotificationCenter.h"

#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace {

// Width of the decorative shadow strips (points).
constexpr double kShadowWidth = 461;
// The preview swap's fade of the old preview (seconds).
constexpr double kPreviewFadeSeconds = 0.5;

} // namespace

// The animator's change callback repaints the widget after every step. imageLayer() runs here so
// the picture layer is the first, bottom-most sublayer before any other layer is made.
TLImageView::TLImageView(QWidget* parent) : QWidget(parent), animator_([this] { update(); }, this)
{
    haveChanges_ = false;
    setAutoFillBackground(false);
    setMouseTracking(true);
    setAcceptDrops(true);
    setFocusPolicy(Qt::NoFocus);
    imageLayer();
    cropDragCornerIndex_ = -1;
    compareMode_ = false;
    NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("CancelChangesForRotationTab"), nullptr,
        [this](const Notification&) { cancelChangesForRotationTab(); });
}

TLImageView::~TLImageView() = default;

// ---- Layers

geo::Rect TLImageView::bounds() const
{
    return geo::boundsOf(*this);
}

std::shared_ptr<ViewLayer> TLImageView::makeLayer(const QString& name, ViewLayer::Resizing resizing)
{
    return std::make_shared<ViewLayer>(name, resizing);
}

void TLImageView::insertBelowCrop(const std::shared_ptr<ViewLayer>& layer)
{
    // Layers inserted here go directly under the crop overlay, so the overlay stays on top. With
    // no crop layer yet, they go on top, and cropLayer() later appends above them.
    const auto crop = std::find(sublayers_.begin(), sublayers_.end(), cropLayer_);
    if (cropLayer_ && crop != sublayers_.end())
        sublayers_.insert(crop, layer);
    else
        sublayers_.push_back(layer);
}

// The slot is taken by reference so that the member itself is reset, and the accessor will make a
// fresh layer next time. A null slot is left alone with no repaint.
void TLImageView::removeLayer(std::shared_ptr<ViewLayer>& layer)
{
    if (!layer)
        return;
    sublayers_.erase(std::remove(sublayers_.begin(), sublayers_.end(), layer), sublayers_.end());
    layer.reset();
    update();
}

void TLImageView::setNeedsDisplay(const std::shared_ptr<ViewLayer>& layer)
{
    if (!layer)
        return;
    // The crop layer is redrawn through its own path, not through the layer's display flag.
    if (layer == cropLayer_) {
        setNeedsDisplayCropLayer();
        return;
    }
    layer->setNeedsDisplay();
    update();
}

std::shared_ptr<ViewLayer> TLImageView::imageLayer()
{
    if (imageLayer_)
        return imageLayer_;
    imageLayer_ = makeLayer(QStringLiteral("photo"), ViewLayer::Resizing::KeepsTopDistance);
    imageLayer_->setFrame(bounds());
    insertBelowCrop(imageLayer_);
    setNeedsDisplay(imageLayer_);
    return imageLayer_;
}

std::shared_ptr<ViewLayer> TLImageView::previewLayer()
{
    if (previewLayer_)
        return previewLayer_;
    previewLayer_ = makeLayer(QStringLiteral("preview"), ViewLayer::Resizing::KeepsTopDistance);
    // The preview starts on the picture layer's frame, so both line up before compare fitting
    // moves them.
    previewLayer_->setFrame(imageLayer_ ? imageLayer_->frame() : geo::Rect());
    insertBelowCrop(previewLayer_);
    setNeedsDisplay(previewLayer_);
    return previewLayer_;
}

std::shared_ptr<ViewLayer> TLImageView::cropLayer()
{
    if (cropLayer_)
        return cropLayer_;
    cropLayer_ = makeLayer(QStringLiteral("crop"), ViewLayer::Resizing::KeepsTopDistance);
    cropLayer_->setFrame(bounds());
    sublayers_.push_back(cropLayer_);
    // The crop layer is always made, but it stays hidden and undrawn until the crop tool is on.
    cropLayer_->hidden = !cropOn_;
    if (cropOn_)
        setNeedsDisplay(cropLayer_);
    return cropLayer_;
}

std::shared_ptr<ViewLayer> TLImageView::decorativeLayer(std::shared_ptr<ViewLayer>& slot,
                                                        const QString& name, const geo::Rect& frame)
{
    if (!slot) {
        // Decorative layers are appended after the crop layer and so paint above it. They resize
        // with the view's height.
        slot = makeLayer(name, ViewLayer::Resizing::FollowsHeight);
        slot->setFrame(frame);
        sublayers_.push_back(slot);
    }
    return slot;
}

std::shared_ptr<ViewLayer> TLImageView::backgroundLayer()
{
    return decorativeLayer(backgroundLayer_, QStringLiteral("background"), bounds());
}

std::shared_ptr<ViewLayer> TLImageView::leftShadowLayer()
{
    return decorativeLayer(leftShadowLayer_, QStringLiteral("leftShadow"),
                           {0, 0, kShadowWidth, bounds().size.height});
}

std::shared_ptr<ViewLayer> TLImageView::rightShadowLayer()
{
    // The strip is pinned to the right edge. Example: a view 1000 points wide puts it at x = 539.
    const geo::Rect b = bounds();
    return decorativeLayer(rightShadowLayer_, QStringLiteral("rightShadow"),
                           {b.maxX() - kShadowWidth, 0, kShadowWidth, b.size.height});
}

void TLImageView::refreshBackground()
{
    fitRightShadow();
}

void TLImageView::fitRightShadow()
{
    const geo::Rect visible = bounds();
    if (backgroundLayer_)
        backgroundLayer_->setFrame(visible);
    if (rightShadowLayer_) {
        geo::Rect shadow = rightShadowLayer_->frame();
        shadow.origin.x = visible.maxX() - kShadowWidth;
        rightShadowLayer_->setFrame(shadow);
    }
    // Only layers that exist are refitted. The background may be null here, which setNeedsDisplay
    // ignores.
    setNeedsDisplay(backgroundLayer_);
}

void TLImageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The first resize has no valid old size and is skipped. After that, the height change (600 to
    // 700 gives dh = 100) goes to every sublayer and to the fading old preview, which is not in
    // sublayers_.
    if (!event->oldSize().isValid())
        return;
    const double dh = event->size().height() - event->oldSize().height();
    for (const auto& layer : sublayers_)
        layer->viewDidResize(dh);
    if (animationLayer_)
        animationLayer_->viewDidResize(dh);
    updateSpinner();
    update();
}

// ---- Picture and preview

void TLImageView::setImage(const Picture& image)
{
    // The same picture returns before the bake is dropped, so a quarter turn in progress is not
    // cancelled by setting the picture again.
    if (image == image_)
        return;
    // A bake still running belongs to the picture being replaced.
    runningBake_.reset();
    // Waiting quarter turns are dropped with the running one, since they were meant for the old
    // picture. The spinner is refreshed to match.
    queuedTurns_.clear();
    updateSpinner();
    adoptImage(image);
    setNeedsDisplay(imageLayer());
}

void TLImageView::adoptImage(const Picture& image)
{
    image_ = image;
    correctedSize_ = {static_cast<double>(image.width()), static_cast<double>(image.height())};
    // The picture's diagonal, the longest side a crop of it can have.
    const float w = static_cast<float>(image.width()), h = static_cast<float>(image.height());
    // Computed in float and rounded. Example: 3000x4000 gives 5000.
    maxCropWidthHeight_ = std::round(std::sqrt(w * w + h * h));
}

void TLImageView::setImage(const Picture& image, bool animated)
{
    // Checked here too so that the same picture is not refitted.
    if (image == image_)
        return;
    setImage(image);
    zoomToFit(animated);
}

void TLImageView::setPreviewImage(const Picture& preview, bool /*animated*/)
{
    setPreviewImage(preview);
}

void TLImageView::setPreviewImage(const Picture& preview)
{
    if (preview == previewImage_)
        return;
    // Clearing, swapping in compare mode, and fitting first are the three paths. Outside compare
    // mode the preview is stored first and shown through swapPreview only after the fit ends,
    // which also tells the delegate.
    if (preview.isNull()) {
        clearPreview();
        return;
    }
    if (compareMode_) {
        swapPreview(preview, false);
        return;
    }
    previewImage_ = preview;
    correctedPreviewSize_ = {static_cast<double>(preview.width()),
                             static_cast<double>(preview.height())};
    zoomToFit(false, [this, preview] { swapPreview(preview, true); });
}

void TLImageView::swapPreview(const Picture& preview, bool tellsDelegate)
{
    if (previewLayer_) {
        // The outgoing preview is copied with its presentation cleared, so the fade starts from
        // its model state. The copy is reset by the fade's completion.
        animationLayer_ = std::make_shared<ViewLayer>(*previewLayer_);
        animationLayer_->presentation = {};
    }
    previewLayer();
    previewImage_ = preview;
    correctedPreviewSize_ = {static_cast<double>(preview.width()),
                             static_cast<double>(preview.height())};
    setNeedsDisplay(previewLayer_);
    resetCursorRects();
    if (animationLayer_) {
        animator_.animateOpacity(animationLayer_, QStringLiteral("previewSwap"), 0.0,
                                 kPreviewFadeSeconds, QEasingCurve::InOutQuad,
                                 [this] { animationLayer_.reset(); });
    }
    if (tellsDelegate) {
        forceCustomCursor_ = false;
        if (auto* d = delegate())
            d->compareModeIsReady(true);
    }
}

void TLImageView::clearPreview()
{
    // The picture layer takes the preview's place, or an empty frame with no preview, and is shown
    // again before the preview layer is removed.
    imageLayer()->setFrame(previewLayer_ ? previewLayer_->frame() : geo::Rect());
    imageLayer_->hidden = false;
    removeLayer(previewLayer_);
    previewImage_ = {};
    correctedPreviewSize_ = {};
    setNeedsDisplay(imageLayer_);
    resetCursorRects();
}

void TLImageView::setDisabled(bool disabled)
{
    disabled_ = disabled;
    resetCursorRects();
}

void TLImageView::setBackgroundColor(const QColor& /*color*/)
{
}

geo::Point TLImageView::previewCenter() const
{
    // The centre is the preview's when a preview picture is set, otherwise the picture's. A
    // missing layer gives the origin.
    const auto& layer = previewImage_.isNull() ? imageLayer_ : previewLayer_;
    return layer ? layer->frame().center() : geo::Point{};
}

bool TLImageView::readyToEnterCompareMode() const
{
    return !previewImage_.isNull() && previewLayer_ != nullptr;
}

bool TLImageView::needsToShowOpenHand() const
{
    return previewImage_.isNull() && !compareMode_ && !image_.isNull();
}

void TLImageView::forceCustomCursorSet(bool force)
{
    forceCustomCursor_ = force;
    resetCursorRects();
}

void TLImageView::cancelChangesForRotationTab()
{
    // Only the pending flips and the change flag are forgotten. The rotation angle and the crop
    // frame stay as they are.
    flippedHorizontal_ = false;
    flippedVertical_ = false;
    haveChanges_ = false;
}
