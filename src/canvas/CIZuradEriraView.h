#pragma once
// The painting canvas: the one view in which the opened photo is shown, the erase mask painted,
// retouch and clone stamp applied and the global adjustments previewed. It keeps the photo at a
// working resolution (WorkingResolution), the mask in an accumulator, every adjustment value,
// bakes its display chain into full-size pictures on a serial queue with undo snapshots on
// disk, and hands the photo and the mask to the erase engine.
//
// It draws through a drawing surface chosen at construction: the OpenGL one (SampleCIView) on a
// real display, the CPU one (TLCIDrawingImageView) on the offscreen platform, so tests drive it
// without a display. Everything runs on the main thread except the compare preparation, the
// erase and the bakes.
#include "canvas/Adjustments.h"
#include "canvas/BakeBookkeeping.h"
#include "canvas/CanvasNotifications.h"
#include "canvas/EraseResultCache.h"
#include "canvas/SnapshotStore.h"
#include "canvas/WorkingResolution.h"
#include "platform/ci/Image.h"
#include "platform/foundation/UndoManager.h"
#include "platform/image/Picture.h"
#include "platform/ui/Geometry.h"

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

class BrushStroke;
class CanvasCursors;
class CanvasInteraction;
class CanvasOwner;
class CanvasZoom;
class LassoSelection;
class TLHistogramView;
class CanvasSurface;
class EraseEngine;
class TLScroller;
class QLabel;
class SerialQueue;
class UndoManager;
namespace ci {
class Accumulator;
class Filter;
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
    CanvasOwner* owner() const { return _owner; }
    void setOwner(CanvasOwner* owner) { _owner = owner; }
    UndoManager* undoManager() const { return _undoManager; }
    void setUndoManager(UndoManager* undoManager) { _undoManager = undoManager; }
    // The engine the erase runs on (the engine front end unless replaced, as tests do).
    void setEraseEngine(std::shared_ptr<EraseEngine> engine);
    // How alerts are shown (a modal message box unless replaced, as tests do).
    void setAlertRunner(AlertRunner runner) { _alertRunner = std::move(runner); }
    // Where undo snapshots go (the "UndoCache" folder unless replaced).
    void setSnapshotStore(std::unique_ptr<SnapshotStore> store);

    // ---- Canvas core ----
    int mode() const { return _mode; }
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

    const Picture& lastModifyedImage() const { return _lastModifyedImage; }
    const ci::Image& originalImage() const { return originA; }
    const ci::Image& workingImage() const { return imageA; }
    int bitsPerComponent() const { return _bitsPerComponent; }
    const ColorSpace& colorSpace() const { return _colorSpaceRef; }
    double scaleFactorFromOriginal() const { return _scaleFactorFromOriginal; }
    geo::Size originalImageSize() const { return _originalImageSize; }
    static QSizeF maxSizeForSmallResolution() { return WorkingResolution::maxSizeForSmallResolution(); }
    // View points per working-image pixel (the drawing surface's scale).
    double scale() const;
    void setScale(double scale);
    // The image shown by the drawing surface.
    ci::Image displayedImage() const;

    double brushSize() const { return _brushSize; }
    void setBrushSize(double size);
    double brushSoftness() const { return _brushSoftness; }
    void setBrushSoftness(double softness) { _brushSoftness = softness; }
    double brushOpacity() const { return _brushOpacity; }
    void setBrushOpacity(double opacity) { _brushOpacity = opacity; }
    bool isEraseMask() const { return _eraseMask; }
    void setEraseMask(bool eraseMask);
    bool isMoveImage() const { return _moveImage; }
    void setMoveImage(bool moveImage);
    bool isMoveImageUsingSpace() const { return _moveImageUsingSpace; }
    void setMoveImageUsingSpace(bool moveImageUsingSpace);
    // The clone stamp's points in working pixels: where the stroke started and the source chosen
    // with Alt; the zero point means none.
    geo::Point startPoint() const { return _startPoint; }
    void setStartPoint(geo::Point point);
    geo::Point cloneCenter() const { return _cloneCenter; }
    void setCloneCenter(geo::Point point);
    // A disabled canvas takes no input (the owner disables it while an erase runs).
    bool isEnabled() const { return _isEnabled; }
    void setEnabled(bool enabled);
    // The whole zoomed picture in the superview; empty before the first zoom validation.
    geo::Rect realFrame() const;

    // ---- Erase mask ----
    void applyMask(const ci::Image& mask);
    void clearMask();
    void invertMask();
    ci::Image undoMask();
    void needUndoAgain();
    ci::Accumulator* imageAccumulator() const { return _imageAccumulator.get(); }
    void setImageAccumulator(std::shared_ptr<ci::Accumulator> accumulator);
    const ci::Image& mask() const { return _mask; }
    bool isMaskCleared();
    bool isMaskClear();
    std::optional<bool> blackMaskImageNumber() const { return _blackMaskImageNumber; }
    void setBlackMaskImageNumber(std::optional<bool> value) { _blackMaskImageNumber = value; }
    bool isShowMask() const { return _showMask; }
    void setShowMask(bool showMask);
    void validateMask();
    // Flattens a graph into pixels (on the main thread, waiting when called elsewhere).
    static ci::Image accumulatedImageFromImage(const ci::Image& image);

    // ---- Adjustment and retouch chain ----
    static void filterRegistration();
    const GlobalAdjustments& globalAdjustments() const { return _global; }
    const RetouchAdjustments& retouchAdjustments() const { return _retouch; }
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
    // Feeds the attached histogram view (nothing attaches one yet) with the current picture.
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
    bool haveChanges() const { return _haveChanges; }
    void setHaveChanges(bool haveChanges) { _haveChanges = haveChanges; }
    const SnapshotHandle& preparedPathForUndo() const { return _preparedPathForUndo; }
    bool isBakePending() const { return _bakes.isPending(); }
    bool isDrawing() const { return _drawing; }
    void setDrawing(bool drawing) { _drawing = drawing; }
    bool needProgressAfterUndo() const { return _needProgressAfterUndo; }
    void setNeedProgressAfterUndo(bool value) { _needProgressAfterUndo = value; }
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
    const EraseResultCache& eraseImagesDictionary() const { return _eraseImagesDictionary; }
    double eraseQuality() const { return _eraseQuality; }
    void setEraseQuality(double quality) { _eraseQuality = quality; }
    std::uint8_t cancelInpaintFlag() const;
    void setCancelInpaintFlag(std::uint8_t flag);
    bool isEraseWasApllied() const { return _isEraseWasApllied; }

    // ---- Zoom and pan, strokes, lasso and cursors: the canvas's interaction parts ----
    CanvasZoom& zoom() const;
    BrushStroke& strokes() const;
    LassoSelection& lasso() const;
    CanvasCursors& cursors() const;
    // The drawing surface the picture is shown on.
    CanvasSurface& surface() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct EraseRequest;
    // The owner of a run, checked for life when the run ends after the canvas went.
    struct RunOwner {
        QPointer<QObject> alive;
        CanvasOwner* owner = nullptr;
        void endProgress() const;
    };
    // The interaction parts work on the canvas's fields directly.
    friend class BrushStroke;
    friend class CanvasCursors;
    friend class CanvasInteraction;
    friend class CanvasZoom;
    friend class LassoSelection;

    void setUpFilters();
    void observeNotifications();
    void leaveMode(int mode);
    void registerUndo(std::function<void()> inverse);
    void registerMaskUndoWithOwner();
    bool isUndoingOrRedoing() const;
    void postNotification(const QString& name) const;
    void setMaskImage(const ci::Image& image);
    void fitScaleIfUnset();
    void rebuildWorkingImage();
    ci::Image composedImage(const ci::Image& base, const ci::Image& mask, bool overlay,
                            double radiusScale, bool fullSize) const;
    ci::Image cloneShifted(const ci::Image& base, bool fullSize) const;
    ci::Image fullSizeMask() const;
    template <typename Field>
    void setGlobalValue(Field field, double value, bool GlobalAdjustments::*flag = nullptr);
    template <typename Field>
    void setRetouchValue(Field field, double value);

    void saveToDiskImage(const Picture& picture);
    void saveCurrentStateForCIImageInBackground(const ci::Image& full, BakeBookkeeping::Ticket ticket);
    void finishSavingCurrentStateInBackground(const Picture& picture, BakeBookkeeping::Ticket ticket);
    void actOnBakeOutcome(BakeBookkeeping::Outcome outcome, const Picture& picture);
    void settleBakeHeldDuringStroke();
    void rebakeKeepingEraseMarks();
    SerialQueue& creatingFullSizeImageQueue();

    bool isMaskEmptyForErase();
    Picture renderFullSizeMask() const;
    RunOwner currentRunOwner() const;
    void startErase(int method, const std::vector<Picture>& imageArray, const Picture& source,
                    const Picture& cachedMask);
    void inpaintImageInBackgroundWithDict(const EraseRequest& request);
    void finishEngineRun(const EraseRequest& request, const Picture& result, int status);
    // Ends the run as a cancelled one when its cancel flag is set; answers whether it did.
    bool endRunIfCancelled();
    void insertImage(const Picture& image, const QString& key);
    void removeImage(const QString& key);
    void showEmptyMaskAlert();
    void showErasingModesHintOnce();
    void runAlert(const QString& message, const QString& informative, const QString& button);

    // Images (working resolution: imageA; full size: originA).
    Picture _lastModifyedImage;
    ci::Image originA;
    ci::Image _originAOfPicture; // originA as made from _lastModifyedImage (before any bake graph)
    ci::Image imageA;
    int _bitsPerComponent = 8;
    ColorSpace _colorSpaceRef;
    double _scaleFactorFromOriginal = 1.0;
    geo::Size _originalImageSize;
    ci::Image _advancedCompareCIImage;
    ci::Image _advancedCompareCIImageSmall;
    std::shared_ptr<std::mutex> _compareMutex = std::make_shared<std::mutex>();
    std::shared_ptr<int> _compareGeneration = std::make_shared<int>(0);

    // Mask.
    std::shared_ptr<ci::Accumulator> _imageAccumulator;
    ci::Image _mask;
    ci::Image _previousMask;
    bool _neeUpdateAccumulator = false;
    std::optional<bool> _blackMaskImageNumber;
    bool _showMask = false;
    bool _eraseMask = false;

    // Brushes and the filters the strokes and the zoom use.
    std::unique_ptr<ci::Filter> brushFilter;          // the radial brush dab
    std::unique_ptr<ci::Filter> compositeFilter;      // adds a dab to the mask
    std::unique_ptr<ci::Filter> compositeEraseFilter; // removes a dab from the mask
    std::unique_ptr<ci::Filter> pixelizeFilter;       // full-size pixels shown crisply
    double _brushSize = 40;
    double _brushSoftness = 100;
    double _brushOpacity = 1;

    // Stroke, clone and view state.
    bool _drawing = false;
    geo::Point _startPoint;
    geo::Point _cloneCenter;
    geo::Point _lastDrawedPoint;
    bool _noNeedRedraw = false;
    bool _needUpdateCursor = false;
    bool _moveImage = false;
    bool _moveImageUsingSpace = false;
    bool _isEnabled = true;
    int _mode = MarkForErase;

    // Adjustments.
    GlobalAdjustments _global;
    RetouchAdjustments _retouch;
    bool _haveChanges = false;

    // Erase and baking.
    EraseResultCache _eraseImagesDictionary;
    double _eraseQuality = 0;
    std::shared_ptr<std::uint8_t> _cancelInpaintFlag = std::make_shared<std::uint8_t>(0);
    bool _isEraseWasApllied = false;
    BakeBookkeeping _bakes;
    // A bake's picture that came back during a stroke; the stroke's release settles it.
    std::optional<std::pair<Picture, BakeBookkeeping::Ticket>> _bakeHeldDuringStroke;
    std::unique_ptr<SerialQueue> _creatingFullSizeImageQueue;
    std::unique_ptr<SnapshotStore> _snapshots;
    SnapshotHandle _preparedPathForUndo;
    bool _needUndo = true;
    bool _needProgressAfterUndo = false;

    // Ownership.
    CanvasOwner* _owner = nullptr;
    QPointer<UndoManager> _undoManager;
    std::shared_ptr<EraseEngine> _engine;
    AlertRunner _alertRunner;
    std::unique_ptr<CanvasSurface> _surface;
    class QTimer* _fastDrawTimer = nullptr;
    // Declared after the surface, so it goes first.
    std::unique_ptr<CanvasInteraction> _interaction;
    QPointer<TLHistogramView> _histogram;
};
