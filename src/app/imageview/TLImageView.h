#pragma once
// The main window's crop, rotate and zoom view. It shows the current picture (and, in compare
// mode, a preview beside it) in layers it paints itself, fits and zooms it, turns and mirrors it,
// and shows the crop frame the user drags, resizes and turns. `applyCrop` bakes the crop frame,
// the free rotation and the flips into a new picture at the source's depth.
//
// All geometry is y-up in view points (origin at the bottom left), as the layout arithmetic is
// written; Qt's coordinates are met only when painting and when events arrive. The scale is view
// points per picture pixel. Quarter turns are baked on a worker thread while the layer turns, with
// the small spinner shown; the view's image changes when the bake is done (`imageReplaced`).
//
// Set-up: the view makes its picture layer, its cursors and listens for
// "CancelChangesForRotationTab". It posts "kAngleDegreesChanged" (userInfo "object": the angle
// in degrees as a float) after each rotation step while the crop frame is on.
#include "app/imageview/CropRendering.h"
#include "app/imageview/ImageViewCursors.h"
#include "app/imageview/LayerAnimator.h"
#include "app/imageview/TLImageViewDataSource.h"
#include "app/imageview/TLImageViewDelegate.h"
#include "app/imageview/TLImageViewPostProcessDelegate.h"
#include "app/imageview/ViewLayer.h"
#include "platform/foundation/DelayedCall.h"
#include "platform/image/Picture.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/YFlip.h"

#include <QPointer>
#include <QWidget>

#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TLSpinner;
struct CropOverlay;

namespace CropFrameGeometry {
struct CropLimits;
}

class TLImageView : public QWidget {
    Q_OBJECT
public:
    // Zoom-step markers of operation().
    enum Operation { kNoOperation = 0, kActualSize = 2, kLeavingCompare = 6, kSettled = 7 };

    explicit TLImageView(QWidget* parent = nullptr);
    ~TLImageView() override;

    // Collaborators (not owned; a destroyed one is no longer called).
    TLImageViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TLImageViewDelegate* delegate) { delegate_ = delegate; }
    TLImageViewDataSource* dataSource() const { return dataSource_.get(); }
    void setDataSource(TLImageViewDataSource* dataSource) { dataSource_ = dataSource; }
    TLImageViewPostProcessDelegate* postProcessDelegate() const
    {
        return postProcessDelegate_.get();
    }
    void setPostProcessDelegate(TLImageViewPostProcessDelegate* d) { postProcessDelegate_ = d; }

    // ---- Picture and preview
    const Picture& image() const { return image_; }
    // Replaces the picture (a different one only) without refitting.
    void setImage(const Picture& image);
    // Replaces the picture (a different one only) and fits it.
    void setImage(const Picture& image, bool animated);
    const Picture& previewImage() const { return previewImage_; }
    // Sets or (with a null picture) clears the compare preview.
    void setPreviewImage(const Picture& preview);
    void setPreviewImage(const Picture& preview, bool animated);
    bool isDisabled() const { return disabled_; }
    void setDisabled(bool disabled);
    // Accepted and ignored: the view's background stays transparent.
    void setBackgroundColor(const QColor& color);
    geo::Point previewCenter() const;
    bool readyToEnterCompareMode() const;
    bool needsToShowOpenHand() const;
    void forceCustomCursorSet(bool force);
    // Forgets the pending flips ("CancelChangesForRotationTab").
    void cancelChangesForRotationTab();
    geo::Size correctedSize() const { return correctedSize_; }
    double maxCropWidthHeight() const { return maxCropWidthHeight_; }

    // Layers, made on first request.
    std::shared_ptr<ViewLayer> imageLayer();
    std::shared_ptr<ViewLayer> previewLayer();
    std::shared_ptr<ViewLayer> cropLayer();
    std::shared_ptr<ViewLayer> backgroundLayer();
    std::shared_ptr<ViewLayer> leftShadowLayer();
    std::shared_ptr<ViewLayer> rightShadowLayer();
    // The layers in painting order (bottom first).
    const std::vector<std::shared_ptr<ViewLayer>>& sublayers() const { return sublayers_; }
    void refreshBackground();

    // ---- Zoom, fit and compare
    double scale() const { return scale_; }
    void setScale(double scale);
    bool autoCenterEnabled() const { return autoCenterEnabled_; }
    void setAutoCenterEnabled(bool enabled) { autoCenterEnabled_ = enabled; }
    int operation() const { return operation_; }
    double rightMargin() const { return rightMargin_; }
    void setRightMargin(double margin) { rightMargin_ = margin; }
    double bottomMargin() const { return bottomMargin_; }
    void setBottomMargin(double margin) { bottomMargin_ = margin; }
    bool isCompareMode() const { return compareMode_; }
    // The view less its right and bottom strips (and the bottom bar in compare mode).
    geo::Rect extraVisibleRect() const;
    void zoomToFit(bool animated);
    void zoomToFit(bool animated, std::function<void()> completion);
    void zoomToFitRect(const geo::Rect& rect, geo::Point centre, bool animated);
    void zoomIn(bool animated, double factor);
    void zoomOut(bool animated, double factor);
    void zoomToActualSize(bool animated);
    bool canZoomToFit() const;
    bool canZoomIn() const;
    bool canZoomOut() const;
    bool canZoomToActualSize() const;
    void centerImage(bool animated);
    void keepImageVisible();
    void fitImageIfNeeded(bool animated);
    void commitChanges(bool animated);
    void delayedSetNeedDisplayForImageLayer();
    void enterCompareMode();
    void leaveCompareMode();
    void fitCompareMode(bool animated);

    // ---- Rotation, flips and the crop
    // The public angle in degrees.
    double rotationAngle() const;
    // Quarter turns; answer the target angle in degrees.
    double rotateLeft(bool animated);
    double rotateRight(bool animated);
    void setRotationAngle(double degrees, geo::Point centre, bool animated);
    // The picture turned about its centre (the same picture for 0 or a null one).
    static Picture rotatedImage(const Picture& image, double degrees);
    static double validateAngleForAngle(double degrees);
    static double validateAngleForLeftRotationFromAngle(double degrees);
    static double validateAngleForRightRotationFromAngle(double degrees);
    void rotateViewAfterGesture(double degrees);
    // A free rotation in stored radians (kept within a turn).
    void rotate(double radians);
    void rotateImageForCropToAngle(double degrees);
    void rotateImageForCropToAngle(double degrees, bool animated);
    void flipHorizontal(bool animated);
    void flipVertical(bool animated);
    void setCropToolOn(bool on);
    bool isCropOn() const { return cropOn_; }
    void validateCropLayerFrame();
    // Installs the crop of the picture with the pending rotation and flips; false (nothing
    // changes) when the crop frame holds no pixel of the picture.
    bool applyCrop();
    // applyCrop in two halves, so that the rendering between them can run on a worker thread:
    // what to render (take it once no quarter turn is pending), and installing what was rendered
    // from that request.
    CropRendering::CropRequest cropRequest();
    void installCrop(const CropRendering::CropResult& crop);
    bool haveChanges() const { return haveChanges_; }
    bool isFlippedHorizontal() const { return flippedHorizontal_; }
    bool isFlippedVertical() const { return flippedVertical_; }
    // Quarter turns whose pictures are still being made.
    bool hasPendingRotation() const;
    // Installs every pending quarter turn now (waits for the one being made).
    void waitForPendingRotations();

    // ---- The crop frame
    geo::Rect cropFrame() const { return cropFrame_; }
    void setCropFrame(const geo::Rect& frame);
    // The frame as a size in picture pixels, centred where it was.
    void setCropSize(double widthPixels, double heightPixels);
    unsigned cropWidthInPixels() const;
    unsigned cropHeightInPixels() const;
    int cropDragCornerIndex() const { return cropDragCornerIndex_; }
    // Moves the view within its parent and re-centres the picture.
    void setFrame(const geo::Rect& frame, bool animated);
    double currentValidatedRotationDegree() const;
    static double getValidatedRotationDegree(double degrees);
    static double validateCropAngle(double degrees);
    void applyRotationByAngle(double degrees);
    void resetCursorRects();
    // The cursor the cursor rectangles give at a point (the arrow outside them all).
    CursorKind cursorAt(geo::Point point) const;
    CursorKind currentCursor() const { return currentCursor_; }

    // ---- Proportions and the crop button
    void setProportionsConstrain(int preset);
    int proportionsConstrain() const { return proportionsConstrain_; }
    geo::Point proportionsConstrainAspect() const { return proportionsConstrainAspect_; }
    const QString& proportionsConstrainText() const { return proportionsConstrainText_; }
    void setProportionsConstrainText(const QString& text) { proportionsConstrainText_ = text; }
    bool isNeedShowCropFrameSize() const;
    void validateCropButton();

signals:
    // A quarter turn made in the background replaced the picture.
    void imageReplaced();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Set-up and layers.
    std::shared_ptr<ViewLayer> makeLayer(const QString& name, ViewLayer::Resizing resizing);
    // A decorative layer in slot, made on top at frame when there is none yet.
    std::shared_ptr<ViewLayer> decorativeLayer(std::shared_ptr<ViewLayer>& slot,
                                               const QString& name, const geo::Rect& frame);
    void insertBelowCrop(const std::shared_ptr<ViewLayer>& layer);
    void removeLayer(std::shared_ptr<ViewLayer>& layer);
    void setNeedsDisplay(const std::shared_ptr<ViewLayer>& layer);
    geo::Rect bounds() const;
    void fitRightShadow();
    // Holds image as the picture, with its pixel size and diagonal.
    void adoptImage(const Picture& image);
    void swapPreview(const Picture& preview, bool tellsDelegate);
    void clearPreview();

    // Zoom steps.
    void handleLayerZoomSet(bool animated, const geo::Rect& frame);
    void handleLayerZoomSet(bool animated, const geo::Rect& frame,
                            std::function<void()> completion);
    // Sets layer's frame, shown moving there over seconds (0: at once).
    void moveLayer(const std::shared_ptr<ViewLayer>& layer, const geo::Rect& frame, double seconds,
                   std::function<void()> completion);
    // Moves the active layer (and the picture under a preview) to frame.
    void moveActiveLayer(bool animated, const geo::Rect& frame, std::function<void()> completion);
    void frameStepDidEnd();
    void moveImageInContent();
    void fitImageLayerToCompare(bool animated);
    void fitPreviewLayerToCompare(bool animated);
    // Places layer in its half of the compare layout at scale.
    using CompareFrame = geo::Rect (*)(const geo::Rect& area, geo::Size scaled);
    void fitLayerToCompare(const std::shared_ptr<ViewLayer>& layer, geo::Size pixels, double scale,
                           CompareFrame frameIn, bool animated);
    // Runs placement with the image layer's transform set aside, then puts it back.
    void withoutImageTransform(const std::function<void()>& placement);
    std::shared_ptr<ViewLayer> fitLayer() const;
    geo::Size fitPixels() const;
    void zoomKeepingCentre(double newScale);

    // Rotation.
    QTransform rebuiltTransform() const;
    QTransform mirroring() const;
    // Turns the picture layer towards toRadians; fromRest: no other turn was under way.
    void startRotationAnimation(double toRadians, double seconds, bool linear, bool fromRest);
    void animationDidStop();
    void zoom();
    void queueRotationBake(double degrees);
    void startNextBake();
    void finishRunningBake(quint64 serial);
    void installRotatedImage(const Picture& rotated);
    void settleRotations();
    bool rotationsSettled() const;
    void updateSpinner();
    void postAngleDegreesChanged();

    // Crop frame interaction.
    CropFrameGeometry::CropLimits cropLimits() const;
    double bottomStrip() const;
    void mouseDown(geo::Point point, Qt::KeyboardModifiers modifiers);
    void cropMouseDown(geo::Point point);
    void mouseDragged(geo::Point point);
    void dragCropFrame(geo::Point point);
    void panPicture(geo::Point point);
    // Moves the picture to origin, kept at least partly in view.
    void placeImageOrigin(geo::Point origin);
    void mouseUp(geo::Point point);
    void rightMouseDown(geo::Point point);
    void runDoubleClickAction();
    void rotateWithDrag(geo::Point location, geo::Point clickPosition);
    void rotateWithGesture(double rotation);
    void magnifyWithGesture(double magnification);
    void endGesture();
    void scrollBy(double dx, double dy);
    void setCurrentCursor(CursorKind kind);
    void addCursorRect(const geo::Rect& rect, CursorKind kind);
    bool isOverPicture(geo::Point point) const;
    geo::Point viewPoint(const QPointF& widgetPosition) const;

    // Drawing.
    void setNeedsDisplayCropLayer();
    void validateCropFrameSize();
    CropOverlay cropOverlay() const;
    void paintPictureLayer(QPainter& painter, ViewLayer& layer, const Picture& picture);

    DelegatePointer<TLImageViewDelegate> delegate_;
    DelegatePointer<TLImageViewDataSource> dataSource_;
    DelegatePointer<TLImageViewPostProcessDelegate> postProcessDelegate_;

    Picture image_;
    geo::Size correctedSize_;
    double maxCropWidthHeight_ = 0;
    Picture previewImage_;
    geo::Size correctedPreviewSize_;

    std::vector<std::shared_ptr<ViewLayer>> sublayers_;
    std::shared_ptr<ViewLayer> imageLayer_;
    std::shared_ptr<ViewLayer> previewLayer_;
    std::shared_ptr<ViewLayer> cropLayer_;
    std::shared_ptr<ViewLayer> backgroundLayer_;
    std::shared_ptr<ViewLayer> leftShadowLayer_;
    std::shared_ptr<ViewLayer> rightShadowLayer_;
    std::shared_ptr<ViewLayer> animationLayer_; // the old preview while it fades out
    std::weak_ptr<ViewLayer> activeLayer_;

    double scale_ = 0;
    bool autoCenterEnabled_ = false;
    int operation_ = kNoOperation;
    geo::Rect previousBoundsRect_;
    double rightMargin_ = 0;
    double bottomMargin_ = 0;

    double rotationAngle_ = 0; // radians, opposite sign of the public angle
    unsigned long long countRotations_ = 0;
    bool flippedHorizontal_ = false;
    bool flippedVertical_ = false;
    bool haveChanges_ = false;

    bool cropOn_ = false;
    geo::Rect cropFrame_;
    int cropDragCornerIndex_ = -1;
    geo::Point startCropPoint_;
    bool hasCropStart_ = false; // false: a press outside the frame, so a drag pans
    int proportionsConstrain_ = 0;
    geo::Point proportionsConstrainAspect_;
    QString proportionsConstrainText_;

    geo::Point clickPoint_;
    geo::Point originalOrigin_;
    geo::Point startDragPoint_;
    bool isGestureProcessed_ = false;
    bool isRotationProcessed_ = false;
    bool isZoomingProcessed_ = false;

    ImageViewCursors cursors_;
    std::optional<CursorKind> activeCropCursor_;
    bool forceCustomCursor_ = false;
    CursorKind currentCursor_ = CursorKind::Arrow;
    std::vector<std::pair<geo::Rect, CursorKind>> cursorRects_;

    bool compareMode_ = false;
    bool disabled_ = false;

    LayerAnimator animator_;
    DelayedCall imageRedisplay_;

    // Quarter turns being baked: one on a worker at a time, the rest waiting in order.
    struct RunningBake {
        quint64 serial = 0;
        std::shared_future<Picture> result;
    };
    std::optional<RunningBake> runningBake_;
    std::deque<double> queuedTurns_;
    quint64 bakeSerial_ = 0;
    double turnTargetRadians_ = 0; // where the turning layer is headed
    QPointer<TLSpinner> spinner_;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};
