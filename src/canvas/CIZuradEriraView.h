#pragma once
// The painting canvas: the one view in which the opened photo is shown, the erase mask painted,
// retouch and clone stamp applied and the global adjustments previewed. It keeps the photo at a
// working resolution (WorkingResolution) and every adjustment value, and composes its display
// chain from them.
//
// The state it changes lives with the part that changes it: the mask (CanvasMask), the full-size
// bakes and undo snapshots (CanvasBaker), the erases and their results (EraseSession), and, made
// by CanvasInteraction, the zoom and scrollers (CanvasZoom), the strokes (BrushStroke), the lasso
// (LassoSelection) and the cursors (CanvasCursors). The parts reach the canvas and one another
// through the member functions below.
//
// It draws through a drawing surface chosen at construction: the OpenGL one (SampleCIView) on a
// real display, the CPU one (TLCIDrawingImageView) on the offscreen platform, so tests drive it
// without a display. Everything runs on the main thread except the working copy of a large
// picture (WorkingCopyPreparation), the compare preparation, the erase and the bakes. The
// implementation is split by concern: CIZuradEriraView.cpp (set-up, modes, layout, settings),
// ...Mask.cpp, ...Chain.cpp (adjustments and the display chain), ...Baking.cpp (new pictures,
// snapshots, bakes) and ...Erase.cpp (the erase hand-off).
#include "canvas/Adjustments.h"
#include "canvas/CanvasBaker.h"
#include "canvas/CanvasNotifications.h"
#include "canvas/EraseSession.h"
#include "canvas/WorkingCopyPreparation.h"
#include "canvas/WorkingResolution.h"
#include "platform/ci/Image.h"
#include "platform/foundation/UndoManager.h"
#include "platform/image/Picture.h"
#include "platform/ui/Geometry.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class BrushStroke;
class CanvasCursors;
class CanvasInteraction;
class CanvasMask;
class CanvasOwner;
class CanvasSurface;
class CanvasZoom;
class EraseEngine;
class LassoSelection;
class QTimer;
class TLHistogramView;
class TLScroller;
namespace ci {
class Accumulator;
}

class CIZuradEriraView : public QWidget {
    Q_OBJECT
public:
    enum class Surface {
        Automatic, // OpenGL, or the CPU surface on the offscreen platform
        OpenGL,
        Raster,
    };
    // Canvas modes.
    enum Mode { MarkForErase = 0, CloneStamp = 1, Retouch = 2, Adjust = 3, Crop = 4 };
    // Runs an application-modal alert (message, informative text, button).
    using AlertRunner = std::function<void(const QString&, const QString&, const QString&)>;

    // Posted when a full-size bake is done (the names the canvas uses: CanvasNotifications).
    static inline const QString& kDidFinishGeneratingNotification =
        CanvasNotifications::kDidFinishGenerating;

    CIZuradEriraView(const QRect& frame, const Picture& frontImage, QWidget* parent = nullptr,
                     Surface surface = Surface::Automatic);
    ~CIZuradEriraView() override;

    // Ownership, set by the main window controller right after creation. The owner is not owned:
    // it outlives the canvas, or clears itself with setOwner(nullptr).
    CanvasOwner* owner() const { return owner_; }
    void setOwner(CanvasOwner* owner) { owner_ = owner; }
    UndoManager* undoManager() const { return undoManager_; }
    void setUndoManager(UndoManager* undoManager) { undoManager_ = undoManager; }
    // The engine the erase runs on (the engine front end unless replaced, as tests do).
    void setEraseEngine(std::shared_ptr<EraseEngine> engine);
    // How alerts are shown (a modal message box unless replaced, as tests do).
    void setAlertRunner(AlertRunner runner) { alertRunner_ = std::move(runner); }
    // Where undo snapshots go (the "UndoCache" folder unless replaced).
    void setSnapshotStore(std::unique_ptr<SnapshotStore> store);

    // ---- Canvas core ----
    int mode() const { return mode_; }
    void setMode(int mode);
    // Sent by the drawing surface when its bounds change: the mask accumulator is built on the
    // first layout.
    void viewBoundsDidChange(const QRectF& bounds);
    void initializeAdvancedCompareCIImageWithImage(const Picture& image);
    void showCompareView();
    void hideCompareView();
    void setControlVerticalScroller(TLScroller* vertical, TLScroller* horizontal, QWidget* square);
    // Scroller actions (QAbstractSlider actions): page or knob moves pan the picture.
    void horizontalScroll(TLScroller* scroller, int action);
    void verticalScroll(TLScroller* scroller, int action);
    void setNeedFastDraw(bool needFastDraw);
    void cancelFastDraw();
    bool needFastDraw() const;
    void retouchApplyButtonsReseted();

    const Picture& lastModifyedImage() const { return lastModifyedImage_; }
    const ci::Image& originalImage() const { return originA_; }
    const ci::Image& workingImage() const { return imageA_; }
    // A large picture's filtered working copy is still being made (a stand-in is shown meanwhile).
    bool isPreparingWorkingImage() const { return workingCopy_->isPending(); }
    int bitsPerComponent() const { return bitsPerComponent_; }
    const ColorSpace& colorSpace() const { return colorSpaceRef_; }
    double scaleFactorFromOriginal() const { return scaleFactorFromOriginal_; }
    geo::Size originalImageSize() const { return originalImageSize_; }
    static QSizeF maxSizeForSmallResolution()
    {
        return WorkingResolution::maxSizeForSmallResolution();
    }
    // View points per working-image pixel (the drawing surface's scale).
    double scale() const;
    void setScale(double scale);
    // The image shown by the drawing surface.
    ci::Image displayedImage() const;

    double brushSize() const { return brushSize_; }
    void setBrushSize(double size);
    double brushSoftness() const { return brushSoftness_; }
    void setBrushSoftness(double softness) { brushSoftness_ = softness; }
    double brushOpacity() const { return brushOpacity_; }
    void setBrushOpacity(double opacity) { brushOpacity_ = opacity; }
    bool isEraseMask() const { return eraseMask_; }
    void setEraseMask(bool eraseMask);
    bool isMoveImage() const { return moveImage_; }
    void setMoveImage(bool moveImage);
    bool isMoveImageUsingSpace() const { return moveImageUsingSpace_; }
    void setMoveImageUsingSpace(bool moveImageUsingSpace);
    // The hand tool is on (the hand button, or the space bar held).
    bool isHandTool() const { return moveImage_ || moveImageUsingSpace_; }
    // The clone stamp's points in working pixels: where the stroke started and the source chosen
    // with Alt; the zero point means none. Each change is an undo step.
    geo::Point startPoint() const { return startPoint_; }
    void setStartPoint(geo::Point point);
    geo::Point cloneCenter() const { return cloneCenter_; }
    void setCloneCenter(geo::Point point);
    // A disabled canvas takes no input (the owner disables it while an erase runs).
    bool isEnabled() const { return isEnabled_; }
    void setEnabled(bool enabled);
    // The whole zoomed picture in the superview; empty before the first zoom validation.
    geo::Rect realFrame() const;

    // ---- Erase mask ----
    void applyMask(const ci::Image& mask);
    void clearMask();
    void invertMask();
    ci::Image undoMask();
    void needUndoAgain();
    ci::Accumulator* imageAccumulator() const;
    void setImageAccumulator(std::shared_ptr<ci::Accumulator> accumulator);
    const ci::Image& mask() const;
    bool isMaskCleared();
    bool isMaskClear();
    std::optional<bool> blackMaskImageNumber() const { return blackMaskImageNumber_; }
    void setBlackMaskImageNumber(std::optional<bool> value) { blackMaskImageNumber_ = value; }
    bool isShowMask() const { return showMask_; }
    void setShowMask(bool showMask);
    void validateMask();
    // Flattens a graph into pixels (on the main thread, waiting when called elsewhere).
    static ci::Image accumulatedImageFromImage(const ci::Image& image);

    // ---- Adjustment and retouch chain ----
    static void filterRegistration();
    const GlobalAdjustments& globalAdjustments() const { return global_; }
    const RetouchAdjustments& retouchAdjustments() const { return retouch_; }
    void setExposure(double v);
    void setBrightness(double v);
    void setSaturation(double v);
    void setContrast(double v);
    void setHue(double v);
    void setBlur(double v);
    void setTemperature(double v);
    void setTint(double v);
    void setHighlight(double v);
    void setClarity(double v);
    void setShadow(double v);
    void setSharpen(double v);
    void setNoise(double v);
    void setBrightnessBackground(double v);
    void setContrastBackground(double v);
    void setSaturationBackground(double v);
    void setHueBackground(double v);
    void setClarityBackground(double v);
    void setBlurBackground(double v);
    void setSharpenBackground(double v);
    void setLightenBackground(double v);
    void setDarkenBackground(double v);
    void setExposureBackground(double v);
    void setShadowBackground(double v);
    void setTemperatureBackground(double v);
    void setTintBackground(double v);
    void setHighlightBackground(double v);
    void setRedBackground(double v);
    void setGreenBackground(double v);
    void setBlueBackground(double v);
    ci::Image colorizeImage(const ci::Image& image) const;
    ci::Image colorizeBackgroundImage(const ci::Image& image) const;
    ci::Image currentZoomedCIImage(bool overlay) const;
    ci::Image currentFullSizeCIImageForDisplay(bool overlay) const;
    // Redraws the dirty rectangle (canvas points; ci::Rect::infinite() for everything).
    void validateImageInDirtyRect(const geo::Rect& dirtyRect);
    // Feeds the attached histogram view with the current picture at the next turn of the event
    // loop: a burst of changes (a new picture, a stroke's dabs) counts the picture once.
    void updateHistogram();
    TLHistogramView* histogram() const;
    void setHistogram(TLHistogramView* histogram);

    // ---- Undo snapshots and full-size baking ----
    void applyNewImage(const Picture& picture);
    void applyNewImageFromPath(const SnapshotHandle& snapshot);
    void fastSaveCurrentStateWithProgress(bool progress, bool needUndo = true);
    void updateCurrentImageWithImageA(const ci::Image& working, const ci::Image& full);
    Picture fastResultImageFullSize(bool fullSize);
    Picture resultImageFullSize(bool fullSize);
    // The graph whose render is resultImageFullSize(true), taken on the main thread so that it
    // can be rendered elsewhere; null when the result is the last baked picture as it is.
    ci::Image resultGraphFullSize() const;
    bool haveChanges() const { return haveChanges_; }
    void setHaveChanges(bool haveChanges) { haveChanges_ = haveChanges; }
    const SnapshotHandle& preparedPathForUndo() const { return baker_->preparedPathForUndo(); }
    bool isBakePending() const { return baker_->isPending(); }
    bool isDrawing() const;
    void setDrawing(bool drawing);
    bool needProgressAfterUndo() const { return needProgressAfterUndo_; }
    void setNeedProgressAfterUndo(bool value) { needProgressAfterUndo_ = value; }
    // Waits for the snapshot writer and the bake queue (tests and shut-down).
    void waitForBackgroundWork();

    // ---- Erase hand-off and result cache ----
    // Shows a cached result, or renders the mask and runs the engine on a global queue with the
    // photo and the extra sources. Setting the cancel flag ends the run wherever it is: before
    // the engine starts, in the engine at its next step, or before its result is applied.
    void applyEraseWithMethod(int method, const std::vector<Picture>& imageArray);
    void finishInpaintWithResultImage(const Picture& result);
    void interruptInpaintWithMessage(const QString& message);
    void setIntoEraseDictionaryImage(const Picture& image, const QString& key);
    void resetEraseDictionary();
    // Drops the cached results but keeps the source picture and mask they were made from, and
    // posts "kUnselectMethodButtons" so that Erase is offered again (the extra sources changed).
    void dropEraseResults();
    const EraseResultCache& eraseImagesDictionary() const { return erase_->results(); }
    double eraseQuality() const { return erase_->quality(); }
    void setEraseQuality(double quality) { erase_->setQuality(quality); }
    std::uint8_t cancelInpaintFlag() const { return erase_->cancelFlag(); }
    void setCancelInpaintFlag(std::uint8_t flag) { erase_->setCancelFlag(flag); }
    bool isEraseWasApllied() const { return erase_->isApplying(); }

    // ---- The canvas's parts ----
    CanvasZoom& zoom() const;
    BrushStroke& strokes() const;
    LassoSelection& lasso() const;
    CanvasCursors& cursors() const;
    CanvasMask& maskLayer() const { return *maskLayer_; }
    // The drawing surface the picture is shown on.
    CanvasSurface& surface() const { return *surface_; }

    // ---- What the parts ask of the canvas ----
    // Records the mask as it is now as one undo step (on the owner, whose steps it replays).
    void registerMaskUndoWithOwner();
    // Shows an alert through the alert runner.
    void runAlert(const QString& message, const QString& informative, const QString& button);
    // Sets the clone stroke's start point without an undo step of its own (the stroke is one).
    void setCloneStartPoint(geo::Point point) { startPoint_ = point; }
    // A stroke ended: a bake that came back during it is settled now.
    void settleBakeHeldDuringStroke();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The owner of a run, checked for life when the run ends after the canvas went.
    struct RunOwner {
        QPointer<QObject> alive;
        CanvasOwner* owner = nullptr;
        void endProgress() const;
    };

    // Set-up, modes and helpers (CIZuradEriraView.cpp).
    void makeSurface(Surface surface);
    void observeNotifications();
    void leaveMode(int mode);
    void leaveCloneStamp();
    void leaveRetouch(bool bakeable);
    void leaveAdjust(bool bakeable);
    void registerUndo(std::function<void()> inverse);
    bool isUndoingOrRedoing() const;
    void postNotification(const QString& name) const;
    void fitScaleIfUnset();
    void refreshHistogram();
    bool isFullSizeZoom() const;

    // The mask (CIZuradEriraViewMask.cpp).
    void maskChanged();
    ci::Image fullSizeMask() const;

    // The display chain (CIZuradEriraViewChain.cpp).
    template <typename Field>
    void setGlobalValue(Field field, double value, bool GlobalAdjustments::*flag = nullptr);
    template <typename Field> void setRetouchValue(Field field, double value);
    ci::Image composedImage(const ci::Image& base, const ci::Image& mask, bool overlay,
                            double radiusScale, bool fullSize) const;
    ci::Image cloneShifted(const ci::Image& base, bool fullSize) const;

    // New pictures, snapshots and bakes (CIZuradEriraViewBaking.cpp).
    void rebuildWorkingImage();
    void takeFilteredWorkingImage(const ci::Image& standIn, const ci::Image& filtered);
    void takePicture(const Picture& picture);
    void resetForNewSize();
    void registerPreparedPathForUndo();
    void startBake(const ci::Image& small, const ci::Image& full, bool progress, bool needUndo);
    void clearMaskOutsideUndo();
    void finishSavingCurrentStateInBackground(const CanvasBaker::Bake& bake);
    void actOnBakeOutcome(CanvasBaker::Outcome outcome, const Picture& picture);
    void rebakeKeepingEraseMarks();

    // The erase hand-off (CIZuradEriraViewErase.cpp).
    QString selectedMethodName() const;
    bool isMaskEmptyForErase();
    Picture renderFullSizeMask() const;
    RunOwner currentRunOwner() const;
    void eraseAfterBake(int method);
    void startErase(int method, const std::vector<Picture>& imageArray, const Picture& source,
                    const Picture& cachedMask);
    void inpaintImageInBackgroundWithDict(const EraseSession::Request& request);
    void finishEngineRun(const EraseSession::Request& request, const Picture& result, int status);
    // Ends the run as a cancelled one when its cancel flag is set; answers whether it did.
    bool endRunIfCancelled();
    void keepEraseInput(const EraseSession::Request& request);
    void showResult(const Picture& result);
    void stopProgress() const;
    void insertImage(const Picture& image, const QString& key);
    void removeImage(const QString& key);
    void registerEraseDictionaryUndo(const QString& key);
    void showEmptyMaskAlert();
    void showErasingModesHintOnce();

    // Images (working resolution: imageA; full size: originA).
    Picture lastModifyedImage_;
    ci::Image originA_;
    ci::Image originAOfPicture_; // originA as made from lastModifyedImage (before any bake graph)
    ci::Image imageA_;
    int bitsPerComponent_ = 8;
    ColorSpace colorSpaceRef_;
    double scaleFactorFromOriginal_ = 1.0;
    geo::Size originalImageSize_;
    ci::Image advancedCompareCIImage_;
    ci::Image advancedCompareCIImageSmall_;
    std::shared_ptr<int> compareGeneration_ = std::make_shared<int>(0);

    // Mask settings (the mask itself: maskLayer_).
    std::optional<bool> blackMaskImageNumber_;
    bool showMask_ = false;
    bool eraseMask_ = false;

    // Brush, clone and view settings.
    double brushSize_ = 40;
    double brushSoftness_ = 100;
    double brushOpacity_ = 1;
    geo::Point startPoint_;
    geo::Point cloneCenter_;
    bool moveImage_ = false;
    bool moveImageUsingSpace_ = false;
    bool isEnabled_ = true;
    int mode_ = MarkForErase;

    // Adjustments.
    GlobalAdjustments global_;
    RetouchAdjustments retouch_;
    bool haveChanges_ = false;
    bool needProgressAfterUndo_ = false;

    // Ownership.
    CanvasOwner* owner_ = nullptr;
    QPointer<UndoManager> undoManager_;
    AlertRunner alertRunner_;
    QPointer<TLHistogramView> histogram_;
    QTimer* fastDrawTimer_ = nullptr;
    QTimer* histogramTimer_ = nullptr; // the pending histogram refresh

    // The parts.
    std::unique_ptr<CanvasMask> maskLayer_;
    std::unique_ptr<EraseSession> erase_;
    std::unique_ptr<CanvasBaker> baker_;
    std::unique_ptr<WorkingCopyPreparation> workingCopy_;
    std::unique_ptr<CanvasSurface> surface_;
    // Declared after the surface, so it goes first.
    std::unique_ptr<CanvasInteraction> interaction_;
};
