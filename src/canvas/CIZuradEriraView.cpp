// The painting canvas: construction, modes, the mask, the display chain, baking with undo
// snapshots and the erase hand-off. See the header for the overall shape.
//
// Choices made here:
// - Bakes hand their picture back to the main thread without waiting for it, so releasing the
//   canvas while a bake renders cannot deadlock; each bake is matched to the picture it was
//   started on (BakeBookkeeping), so a new picture while one is queued neither wraps the count
//   nor leaves it stuck.
// - The erase path tests the mask with the engine's own hole rule (MaskRule), at working size
//   before it starts and at full size after scaling: a faint mark the engine would keep gets the
//   empty-mask alert instead of a "cannot erase".
// - The retouch chain's radius-like inputs follow the resolution they are drawn at, so the
//   preview matches the baked picture.
#include "canvas/CIZuradEriraView.h"

#include "canvas/AdjustmentChain.h"
#include "canvas/BrushStroke.h"
#include "canvas/CanvasCursors.h"
#include "canvas/CanvasGraph.h"
#include "canvas/CanvasInteraction.h"
#include "canvas/CanvasOwner.h"
#include "canvas/CanvasPalette.h"
#include "canvas/CanvasSurface.h"
#include "canvas/CanvasZoom.h"
#include "canvas/EraseEngine.h"
#include "canvas/ImageProcessorEngine.h"
#include "canvas/LassoSelection.h"
#include "canvas/MaskRule.h"
#include "canvas/SnapshotTiff.h"
#include "canvas/TLHistogramView.h"
#include "canvas/filters/CustomFilterRegistration.h"
#include "kit/TLScroller.h"
#include "platform/ci/Accumulator.h"
#include "platform/ci/Filter.h"
#include "platform/ci/ImageAdditional.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Localisation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SerialQueue.h"

#include "platform/foundation/UserDefaults.h"

#include <QMessageBox>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

using namespace CanvasNotifications;
const QString kShowErasingHintKey = QStringLiteral("ShowHelpAboutErasingModesOneTime");
// How long fast drawing lasts after the last request.
constexpr int kFastDrawMilliseconds = 1000;
// Opacity of the red overlay of erase marks (mode 0) and of the retouch area (mode 2).
constexpr float kEraseOverlayOpacity = 0.6f;
constexpr float kRetouchOverlayOpacity = 0.8f;

ci::Image overlayMask(const ci::Image& mask, float opacity)
{
    return CanvasGraph::sourceIn(mask, CanvasGraph::constantColor({1, 1, 1, opacity}));
}

ci::Image redOver(const ci::Image& image, const ci::Image& mask, float opacity)
{
    const ci::Image red = CanvasGraph::constantColor({1, 0, 0, 1}).croppedTo(image.extent());
    return CanvasGraph::blendWithMask(red, image, overlayMask(mask, opacity));
}

} // namespace

struct CIZuradEriraView::EraseRequest {
    std::vector<Picture> backgroundImage; // the source first, then the extra photos
    Picture mask;
    int method = 0;
};

// ---------------------------------------------------------------------------------------------
// Construction and release

CIZuradEriraView::CIZuradEriraView(const QRect& frame, const Picture& frontImage, QWidget* parent,
                                   Surface surface)
    : QWidget(parent)
{
    filterRegistration();
    observeNotifications();
    setUpFilters();
    setGeometry(frame);
    const CanvasSurface::Kind kind = surface == Surface::OpenGL   ? CanvasSurface::Kind::OpenGL
                                     : surface == Surface::Raster ? CanvasSurface::Kind::Raster
                                                                  : CanvasSurface::automaticKind();
    _surface = std::make_unique<CanvasSurface>(kind, this);
    _surface->setGeometry(rect());
    _surface->setBoundsChangedHandler([this](const QRectF& bounds) { viewBoundsDidChange(bounds); });
    // The surface fills the canvas: it wants the picture's frame in the canvas's coordinates.
    _surface->setPictureFrameProvider([this] {
        const geo::Rect real = realFrame();
        const geo::Point origin = zoom().frame().origin;
        return real.size == geo::Size{} ? geo::Rect() : real.offsetBy(-origin.x, -origin.y);
    });
    _interaction = std::make_unique<CanvasInteraction>(*this);
    _fastDrawTimer = new QTimer(this);
    _fastDrawTimer->setSingleShot(true);
    connect(_fastDrawTimer, &QTimer::timeout, this, [this] { cancelFastDraw(); });
    _snapshots = std::make_unique<SnapshotStore>(SnapshotStore::defaultFolder(), SnapshotTiff::write,
                                                 SnapshotTiff::read);
    _engine = std::make_shared<ImageProcessorEngine>();
    applyNewImage(frontImage);
}

CIZuradEriraView::~CIZuradEriraView()
{
    // An erase still running stops at the engine's next step; nothing will take its result.
    setCancelInpaintFlag(1);
    // The bake queue goes first: a bake still rendering finishes before the fields it reads go.
    _creatingFullSizeImageQueue.reset();
    NotificationCenter::defaultCenter().removeObservers(this);
}

void CIZuradEriraView::filterRegistration()
{
    // Only the first call of the process registers anything.
    registerCustomFilters();
}

void CIZuradEriraView::setUpFilters()
{
    const ci::Color clearWhite{1, 1, 1, 0};
    brushFilter = ci::Filter::filterWithName("CIFilterRadialBrush", {{"inputColor0", clearWhite},
                                                                     {"inputColor1", clearWhite},
                                                                     {"inputRadius0", 10.0},
                                                                     {"inputRadius1", 100.0},
                                                                     {"inputSoftness", 1.0},
                                                                     {"inputOpacity", 1.0}});
    compositeEraseFilter = ci::Filter::filterWithName("EraseFilter");
    compositeFilter = ci::Filter::filterWithName("ComposeTwoMasks");
    pixelizeFilter = ci::Filter::filterWithName(
        "CIPixellate", {{"inputCenter", ci::Vector::point(1, 1)}, {"inputScale", 1.0}});
}

void CIZuradEriraView::observeNotifications()
{
    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(this, kRetouchApplyButtonsReseted, nullptr,
                       [this](const Notification&) { retouchApplyButtonsReseted(); });
    center.addObserver(this, kResetEraseDictionary, nullptr,
                       [this](const Notification&) { resetEraseDictionary(); });
}

void CIZuradEriraView::setEraseEngine(std::shared_ptr<EraseEngine> engine)
{
    _engine = std::move(engine);
}

void CIZuradEriraView::setSnapshotStore(std::unique_ptr<SnapshotStore> store)
{
    _snapshots = std::move(store);
    // The current picture gets its snapshot in the new place.
    _preparedPathForUndo.reset();
    if (!_lastModifyedImage.isNull())
        saveToDiskImage(_lastModifyedImage);
}

void CIZuradEriraView::waitForBackgroundWork()
{
    if (_creatingFullSizeImageQueue)
        _creatingFullSizeImageQueue->sync([] {});
    _snapshots->waitForWrites();
}

void CIZuradEriraView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _surface->setGeometry(rect());
}

// ---------------------------------------------------------------------------------------------
// Small helpers

bool CIZuradEriraView::isUndoingOrRedoing() const
{
    return _undoManager && (_undoManager->isUndoing() || _undoManager->isRedoing());
}

void CIZuradEriraView::registerUndo(std::function<void()> inverse)
{
    if (_undoManager)
        _undoManager->registerUndo(this, std::move(inverse));
}

void CIZuradEriraView::postNotification(const QString& name) const
{
    NotificationCenter::defaultCenter().post(name);
}

void CIZuradEriraView::runAlert(const QString& message, const QString& informative, const QString& button)
{
    if (_alertRunner) {
        _alertRunner(message, informative, button);
        return;
    }
    QMessageBox box(QMessageBox::Warning, message, message, QMessageBox::NoButton, window());
    box.setInformativeText(informative);
    box.addButton(button, QMessageBox::AcceptRole);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

double CIZuradEriraView::scale() const
{
    return _surface->scale();
}

void CIZuradEriraView::setScale(double scale)
{
    zoom().setScale(scale);
}

ci::Image CIZuradEriraView::displayedImage() const
{
    return _surface->image();
}

bool CIZuradEriraView::needFastDraw() const
{
    return _surface->needFastDraw();
}

// ---------------------------------------------------------------------------------------------
// Modes

void CIZuradEriraView::setMode(int mode)
{
    if (mode == _mode)
        return;
    leaveMode(_mode);
    _mode = mode;
    if (mode == Adjust)
        validateMask();
    if (isUndoingOrRedoing())
        validateMask();
    else
        applyMask({});
    _needUndo = true;
}

void CIZuradEriraView::leaveMode(int mode)
{
    const bool bakeable = !isUndoingOrRedoing() && _haveChanges;
    switch (mode) {
    case MarkForErase:
        resetEraseDictionary();
        break;
    case CloneStamp:
        if (_undoManager)
            _undoManager->beginUndoGrouping();
        if (_bakes.isPending() && _owner)
            _owner->startSmallProgress();
        setCloneCenter({});
        setStartPoint({});
        if (_undoManager)
            _undoManager->endUndoGrouping();
        break;
    case Retouch:
        if (!bakeable)
            break;
        if (_undoManager)
            _undoManager->beginUndoGrouping();
        applyMask({});
        fastSaveCurrentStateWithProgress(false);
        if (_undoManager)
            _undoManager->endUndoGrouping();
        break;
    case Adjust:
        if (!bakeable)
            break;
        fastSaveCurrentStateWithProgress(false);
        if (_owner && _owner->drawingToolbar())
            _owner->drawingToolbar()->resetButtonClick();
        setHaveChanges(false);
        break;
    case Crop:
        zoom().zoomToFitRect({}, true);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Layout, compare, fast draw, scrollers

void CIZuradEriraView::viewBoundsDidChange(const QRectF& bounds)
{
    const bool hasImage = !displayedImage().isNull();
    if (hasImage && _imageAccumulator)
        return;
    if (!hasImage && _imageAccumulator && _imageAccumulator->extent().toQRectF() == bounds)
        return;
    const ci::Rect extent = imageA.isNull() ? ci::Rect() : imageA.extent();
    const ci::Image black = CanvasGraph::constantColor({0, 0, 0, 1});
    auto accumulator = std::make_shared<ci::Accumulator>(extent, ci::PixelFormat::RGBA16);
    accumulator->setImage(black.croppedTo(extent));
    if (_imageAccumulator)
        accumulator->setImage(CanvasGraph::sourceOver(_imageAccumulator->image(), black).croppedTo(extent));
    _imageAccumulator = accumulator;
    _mask = _imageAccumulator->image();
    _surface->setImage(CanvasGraph::blendWithMask(imageA, imageA, _mask));
    _global.brightnessSaturationContrastChanged = true;
    fitScaleIfUnset();
    validateMask();
}

void CIZuradEriraView::initializeAdvancedCompareCIImageWithImage(const Picture& image)
{
    _advancedCompareCIImage = {};
    _advancedCompareCIImageSmall = {};
    const int generation = ++*_compareGeneration;
    if (image.isNull())
        return;
    const double factor = _scaleFactorFromOriginal;
    QPointer<CIZuradEriraView> self(this);
    Dispatch::global(Dispatch::Priority::High).async([self, image, factor, generation] {
        const ci::Image full = ci::Image::fromPicture(image);
        const ci::Image small = CanvasGraph::workingCopy(full, factor);
        const ci::Image pixelized = CanvasGraph::pixelized(full);
        // Stored on the main thread, and only for the latest request.
        Dispatch::main().async([self, small, pixelized, generation] {
            if (!self || *self->_compareGeneration != generation)
                return;
            self->_advancedCompareCIImageSmall = small;
            self->_advancedCompareCIImage = pixelized;
        });
    });
}

void CIZuradEriraView::showCompareView()
{
    const double zoom = scale() / _scaleFactorFromOriginal + 0.0001;
    _surface->setImage(zoom >= 1 ? _advancedCompareCIImage : _advancedCompareCIImageSmall);
}

void CIZuradEriraView::hideCompareView()
{
    validateImageInDirtyRect(ci::Rect::infinite().toGeo());
}

void CIZuradEriraView::setNeedFastDraw(bool needFastDraw)
{
    if (needFastDraw) {
        const bool expensive =
            (_mode == Adjust && (_global.shadow != 0 || _global.clarity != 0))
            || (_mode == Retouch && (_retouch.shadow != 0 || _retouch.clarity != 0));
        if (!expensive)
            return;
        _fastDrawTimer->start(kFastDrawMilliseconds);
    }
    if (_surface->needFastDraw() == needFastDraw)
        return;
    _surface->setNeedFastDraw(needFastDraw);
    if (!needFastDraw)
        _surface->update();
}

void CIZuradEriraView::cancelFastDraw()
{
    setNeedFastDraw(false);
}

void CIZuradEriraView::setControlVerticalScroller(TLScroller* vertical, TLScroller* horizontal,
                                                  QWidget* square)
{
    zoom().setControlVerticalScroller(vertical, horizontal, square);
}

void CIZuradEriraView::horizontalScroll(TLScroller* scroller, int action)
{
    zoom().horizontalScroll(scroller, action);
}

void CIZuradEriraView::verticalScroll(TLScroller* scroller, int action)
{
    zoom().verticalScroll(scroller, action);
}

geo::Rect CIZuradEriraView::realFrame() const
{
    return zoom().validatedRealFrame();
}

void CIZuradEriraView::setEnabled(bool enabled)
{
    cursors().setEnabled(enabled); // stores the flag; cursor and scroller layout follow
    // Only a flag: a disabled canvas still takes presses, which close the compare view.
    _isEnabled = enabled;
}

void CIZuradEriraView::fitScaleIfUnset()
{
    // A first scale that shows the whole picture; the zoom code takes over from there.
    if (scale() > 0 || imageA.isNull() || imageA.extent().isEmpty() || width() <= 0 || height() <= 0)
        return;
    const ci::Rect extent = imageA.extent();
    setScale(std::min(width() / extent.width, height() / extent.height));
}

void CIZuradEriraView::retouchApplyButtonsReseted()
{
    _blackMaskImageNumber.reset();
}

// ---------------------------------------------------------------------------------------------
// Simple setters

void CIZuradEriraView::setBrushSize(double size)
{
    if (size == _brushSize)
        return;
    const bool accepted = scale() > 0 && size / scale() >= 1;
    if (accepted) {
        _brushSize = size;
        zoom().brushSizeWasSet(true);
        cursors().resetCursorRects();
        return;
    }
    zoom().brushSizeWasSet(false);
    if (_owner && _owner->drawingToolbar())
        _owner->drawingToolbar()->setBrushSize(scale());
}

void CIZuradEriraView::setEraseMask(bool eraseMask)
{
    if (eraseMask == _eraseMask)
        return;
    _eraseMask = eraseMask;
    _needUpdateCursor = true;
    cursors().validateCursor();
}

void CIZuradEriraView::setMoveImage(bool moveImage)
{
    if (moveImage == _moveImage)
        return;
    _moveImage = moveImage;
    cursors().flagsChanged();
}

void CIZuradEriraView::setMoveImageUsingSpace(bool moveImageUsingSpace)
{
    if (moveImageUsingSpace == _moveImageUsingSpace)
        return;
    _moveImageUsingSpace = moveImageUsingSpace;
    cursors().flagsChanged();
    setNeedFastDraw(moveImageUsingSpace);
    if (cursors().isMouseEntered())
        cursors().setCurrentCursorForced();
}

void CIZuradEriraView::setStartPoint(geo::Point point)
{
    if (point == _startPoint)
        return;
    registerUndo([this, old = _startPoint] { setStartPoint(old); });
    postNotification(kUndoManagerStackChanged);
    _startPoint = point;
}

void CIZuradEriraView::setCloneCenter(geo::Point point)
{
    if (point == _cloneCenter)
        return;
    registerUndo([this, old = _cloneCenter] { setCloneCenter(old); });
    postNotification(kUndoManagerStackChanged);
    _cloneCenter = point;
}

// ---------------------------------------------------------------------------------------------
// Erase mask

void CIZuradEriraView::registerMaskUndoWithOwner()
{
    if (!_undoManager)
        return;
    const ci::Image current = undoMask();
    if (_owner && _owner->ownerObject()) {
        CanvasOwner* owner = _owner;
        _undoManager->registerUndo(_owner->ownerObject(), [owner, current] { owner->applyMask(current); });
    } else {
        _undoManager->registerUndo(this, [this, current] { applyMask(current); });
    }
}

void CIZuradEriraView::setMaskImage(const ci::Image& image)
{
    if (!_imageAccumulator) {
        _mask = image;
        return;
    }
    _imageAccumulator->setImage(image);
    _mask = _imageAccumulator->image();
}

void CIZuradEriraView::applyMask(const ci::Image& mask)
{
    if (mask.isNull() && _mask.isNull())
        return;
    if (!mask.isNull())
        setHaveChanges(true);
    if (_undoManager && _undoManager->isUndoRegistrationEnabled())
        registerMaskUndoWithOwner();
    postNotification(kUndoManagerStackChanged);
    if (!mask.isNull()) {
        // A full-size mask is brought to working resolution.
        const double width = mask.extent().width;
        setMaskImage(CanvasGraph::scaledImageFromImage(mask, width > 0 ? imageA.extent().width / width : 1.0));
    } else if (_imageAccumulator) {
        setMaskImage(CanvasGraph::constantColor({0, 0, 0, 1}).croppedTo(_imageAccumulator->extent()));
    } else {
        _mask = {};
    }
    _previousMask = {};
    validateMask();
    _neeUpdateAccumulator = true;
    undoMask();
    if (isUndoingOrRedoing() && _mode == Retouch) {
        postNotification(kRetouchApplyButtonsReseted);
        postNotification(kStartDrawingRetouch);
    }
    _lastDrawedPoint = {};
}

void CIZuradEriraView::clearMask()
{
    _lastDrawedPoint = {};
    applyMask({});
}

void CIZuradEriraView::invertMask()
{
    if (_mask.isNull())
        return;
    registerMaskUndoWithOwner();
    postNotification(kUndoManagerStackChanged);
    setMaskImage(CanvasGraph::colorInverted(_mask));
    _previousMask = {};
    validateMask();
    _neeUpdateAccumulator = true;
    setHaveChanges(true);
    undoMask();
}

ci::Image CIZuradEriraView::undoMask()
{
    if (_neeUpdateAccumulator && _imageAccumulator) {
        _imageAccumulator->clear();
        _imageAccumulator->setImage(_mask);
        _mask = _imageAccumulator->image();
        _neeUpdateAccumulator = false;
    }
    return _mask;
}

void CIZuradEriraView::needUndoAgain()
{
    _needUndo = true;
    undoMask();
}

void CIZuradEriraView::setImageAccumulator(std::shared_ptr<ci::Accumulator> accumulator)
{
    if (accumulator == _imageAccumulator)
        return;
    registerUndo([this, old = _imageAccumulator] { setImageAccumulator(old); });
    postNotification(kUndoManagerStackChanged);
    _imageAccumulator = std::move(accumulator);
}

bool CIZuradEriraView::isMaskCleared()
{
    const bool cleared = _mask.isNull()
                         || MaskRule::isBlack(CanvasGraph::render(_mask, 8, _colorSpaceRef).toQImage());
    _blackMaskImageNumber = cleared;
    return cleared;
}

bool CIZuradEriraView::isMaskClear()
{
    return isMaskCleared() && !_eraseImagesDictionary.contains(EraseResultCache::kMaskKey);
}

void CIZuradEriraView::setShowMask(bool showMask)
{
    if (showMask == _showMask)
        return;
    _showMask = showMask;
    validateMask();
}

void CIZuradEriraView::validateMask()
{
    validateImageInDirtyRect(ci::Rect::infinite().toGeo());
    updateHistogram();
}

ci::Image CIZuradEriraView::accumulatedImageFromImage(const ci::Image& image)
{
    return ImageAdditional::accumulatedImageFromImage(image);
}

// ---------------------------------------------------------------------------------------------
// Adjustment and retouch chain

template <typename Field>
void CIZuradEriraView::setGlobalValue(Field field, double value, bool GlobalAdjustments::*flag)
{
    if (_global.*field == value)
        return;
    setHaveChanges(true);
    if (flag)
        _global.*flag = true;
    _global.*field = value;
    validateMask();
}

template <typename Field>
void CIZuradEriraView::setRetouchValue(Field field, double value)
{
    if (_retouch.*field == value)
        return;
    _retouch.*field = value;
    validateMask();
}

void CIZuradEriraView::setExposure(double v) { setGlobalValue(&GlobalAdjustments::exposure, v, &GlobalAdjustments::exposureChanged); }
void CIZuradEriraView::setBrightness(double v) { setGlobalValue(&GlobalAdjustments::brightness, v, &GlobalAdjustments::brightnessSaturationContrastChanged); }
void CIZuradEriraView::setSaturation(double v) { setGlobalValue(&GlobalAdjustments::saturation, v, &GlobalAdjustments::brightnessSaturationContrastChanged); }
void CIZuradEriraView::setContrast(double v) { setGlobalValue(&GlobalAdjustments::contrast, v, &GlobalAdjustments::brightnessSaturationContrastChanged); }
void CIZuradEriraView::setHue(double v) { setGlobalValue(&GlobalAdjustments::hue, v, &GlobalAdjustments::hueChanged); }
void CIZuradEriraView::setBlur(double v) { setGlobalValue(&GlobalAdjustments::blur, v); }
void CIZuradEriraView::setTemperature(double v) { setGlobalValue(&GlobalAdjustments::temperature, v); }
void CIZuradEriraView::setTint(double v) { setGlobalValue(&GlobalAdjustments::tint, v); }
void CIZuradEriraView::setHighlight(double v) { setGlobalValue(&GlobalAdjustments::highlight, v); }
void CIZuradEriraView::setClarity(double v) { setGlobalValue(&GlobalAdjustments::clarity, v); }
void CIZuradEriraView::setShadow(double v) { setGlobalValue(&GlobalAdjustments::shadow, v); }
void CIZuradEriraView::setSharpen(double v) { setGlobalValue(&GlobalAdjustments::sharpen, v); }
void CIZuradEriraView::setNoise(double v) { setGlobalValue(&GlobalAdjustments::noise, v); }
void CIZuradEriraView::setBrightnessBackground(double v) { setRetouchValue(&RetouchAdjustments::brightness, v); }
void CIZuradEriraView::setContrastBackground(double v) { setRetouchValue(&RetouchAdjustments::contrast, v); }
void CIZuradEriraView::setSaturationBackground(double v) { setRetouchValue(&RetouchAdjustments::saturation, v); }
void CIZuradEriraView::setHueBackground(double v) { setRetouchValue(&RetouchAdjustments::hue, v); }
void CIZuradEriraView::setClarityBackground(double v) { setRetouchValue(&RetouchAdjustments::clarity, v); }
void CIZuradEriraView::setBlurBackground(double v) { setRetouchValue(&RetouchAdjustments::blur, v); }
void CIZuradEriraView::setSharpenBackground(double v) { setRetouchValue(&RetouchAdjustments::sharpen, v); }
void CIZuradEriraView::setLightenBackground(double v) { setRetouchValue(&RetouchAdjustments::lighten, v); }
void CIZuradEriraView::setDarkenBackground(double v) { setRetouchValue(&RetouchAdjustments::darken, v); }
void CIZuradEriraView::setExposureBackground(double v) { setRetouchValue(&RetouchAdjustments::exposure, v); }
void CIZuradEriraView::setShadowBackground(double v) { setRetouchValue(&RetouchAdjustments::shadow, v); }
void CIZuradEriraView::setTemperatureBackground(double v) { setRetouchValue(&RetouchAdjustments::temperature, v); }
void CIZuradEriraView::setTintBackground(double v) { setRetouchValue(&RetouchAdjustments::tint, v); }
void CIZuradEriraView::setHighlightBackground(double v) { setRetouchValue(&RetouchAdjustments::highlight, v); }
void CIZuradEriraView::setRedBackground(double v) { setRetouchValue(&RetouchAdjustments::red, v); }
void CIZuradEriraView::setGreenBackground(double v) { setRetouchValue(&RetouchAdjustments::green, v); }
void CIZuradEriraView::setBlueBackground(double v) { setRetouchValue(&RetouchAdjustments::blue, v); }

ci::Image CIZuradEriraView::colorizeImage(const ci::Image& image) const
{
    const double radiusScale = image == imageA ? 1.0 / _scaleFactorFromOriginal : 1.0;
    return CanvasGraph::applyStages(image, AdjustmentChain::globalStages(_global, radiusScale));
}

ci::Image CIZuradEriraView::colorizeBackgroundImage(const ci::Image& image) const
{
    const double radiusScale = image == imageA ? 1.0 / _scaleFactorFromOriginal : 1.0;
    return CanvasGraph::applyStages(image, AdjustmentChain::retouchStages(_retouch, radiusScale));
}

ci::Image CIZuradEriraView::cloneShifted(const ci::Image& base, bool fullSize) const
{
    const double dx = _startPoint.x - _cloneCenter.x;
    const double dy = _startPoint.y - _cloneCenter.y;
    if (!fullSize)
        return base.translated(dx, dy);
    // The move is made in working-resolution units.
    const ci::Image small = CanvasGraph::scaledImageFromImage(base, 1.0 / _scaleFactorFromOriginal);
    return CanvasGraph::scaledImageFromImage(small.translated(dx, dy), _scaleFactorFromOriginal);
}

ci::Image CIZuradEriraView::composedImage(const ci::Image& base, const ci::Image& mask, bool overlay,
                                          double radiusScale, bool fullSize) const
{
    if (displayedImage().isNull() || base.isNull())
        return base;
    const auto global = [&](const ci::Image& image) {
        return CanvasGraph::applyStages(image, AdjustmentChain::globalStages(_global, radiusScale));
    };
    ci::Image result;
    if (_mode == Retouch && !mask.isNull()) {
        const ci::Image adjusted = global(base);
        if (overlay && _showMask) {
            result = redOver(adjusted, mask, kRetouchOverlayOpacity);
        } else {
            // With no retouch stage the retouched layer is the adjusted picture itself.
            const ci::Image retouched = CanvasGraph::applyStages(
                adjusted, AdjustmentChain::retouchStages(_retouch, radiusScale));
            result = retouched == adjusted ? adjusted
                                           : CanvasGraph::blendWithMask(retouched, adjusted, mask);
        }
    } else if (_mode == Crop) {
        result = base;
    } else if (_mode == MarkForErase && overlay && !mask.isNull()) {
        result = redOver(base, mask, kEraseOverlayOpacity);
    } else if (_mode == CloneStamp && !mask.isNull()) {
        result = CanvasGraph::blendWithMask(cloneShifted(base, fullSize), base, mask);
    } else {
        result = global(base);
    }
    return result.croppedTo(base.extent());
}

ci::Image CIZuradEriraView::fullSizeMask() const
{
    return CanvasGraph::scaledImageFromImage(_mask, _scaleFactorFromOriginal);
}

ci::Image CIZuradEriraView::currentZoomedCIImage(bool overlay) const
{
    return composedImage(imageA, _mask, overlay, 1.0 / _scaleFactorFromOriginal, false);
}

ci::Image CIZuradEriraView::currentFullSizeCIImageForDisplay(bool overlay) const
{
    return composedImage(originA, fullSizeMask(), overlay, 1.0, true);
}

void CIZuradEriraView::validateImageInDirtyRect(const geo::Rect& dirtyRect)
{
    if (_noNeedRedraw || displayedImage().isNull())
        return;
    const double zoom = scale() / _scaleFactorFromOriginal + 0.0001;
    if (zoom >= 1) {
        _surface->setAdditionalSmallImage(currentZoomedCIImage(true));
        _surface->setImage(CanvasGraph::pixelized(currentFullSizeCIImageForDisplay(true)), dirtyRect);
    } else {
        _surface->setImage(currentZoomedCIImage(true), dirtyRect);
    }
}

// ---------------------------------------------------------------------------------------------
// New pictures, undo snapshots and full-size baking

void CIZuradEriraView::rebuildWorkingImage()
{
    const WorkingResolution rule(_lastModifyedImage.size());
    _scaleFactorFromOriginal = rule.scaleFactorFromOriginal();
    if (!rule.isReduced()) {
        imageA = originA;
    } else {
        // Rendered once, so painting works on pixels and not on a scaled graph.
        const Picture working = CanvasGraph::render(CanvasGraph::workingCopy(originA, _scaleFactorFromOriginal),
                                                    _bitsPerComponent, _colorSpaceRef);
        imageA = ci::Image::fromPicture(working);
    }
    _originalImageSize = imageA.isNull() ? geo::Size() : imageA.extent().toGeo().size;
}

void CIZuradEriraView::applyNewImage(const Picture& picture)
{
    if (picture == _lastModifyedImage)
        return;
    const Picture old = _lastModifyedImage;
    const bool replaying = isUndoingOrRedoing();
    if (_preparedPathForUndo && !replaying) {
        registerUndo([this, snapshot = _preparedPathForUndo] { applyNewImageFromPath(snapshot); });
        _preparedPathForUndo.reset();
    }
    if (!_preparedPathForUndo && !picture.isNull())
        saveToDiskImage(picture);
    _lastModifyedImage = picture;
    _bitsPerComponent = picture.isNull() ? 8 : picture.bitsPerComponent();
    _colorSpaceRef = picture.colorSpace();
    originA = ci::Image::fromPicture(picture);
    _originAOfPicture = originA;
    rebuildWorkingImage();
    validateMask();
    if (picture.size() != old.size() && !replaying) {
        // The mask cannot survive a size change; the zoom fits the new picture.
        applyMask({});
        setImageAccumulator(nullptr);
        setScale(0);
        if (!picture.isNull())
            viewBoundsDidChange(_surface->widget()->rect());
    }
    if (!old.isNull()) {
        _neeUpdateAccumulator = true;
        undoMask();
    }
    validateMask();
    postNotification(kUndoManagerStackChanged);
    _bakes.newPicture();
}

void CIZuradEriraView::applyNewImageFromPath(const SnapshotHandle& snapshot)
{
    const Picture picture = _snapshots->load(snapshot);
    if (picture.isNull() || !_preparedPathForUndo)
        return;
    registerUndo([this, current = _preparedPathForUndo] { applyNewImageFromPath(current); });
    _preparedPathForUndo = snapshot;
    applyNewImage(picture);
}

void CIZuradEriraView::saveToDiskImage(const Picture& picture)
{
    postNotification(kDisableUndo);
    _preparedPathForUndo = _snapshots->save(picture, [](bool) {
        NotificationCenter::defaultCenter().postOnMain(Notification{kEnableUndo, nullptr, {}});
    });
}

SerialQueue& CIZuradEriraView::creatingFullSizeImageQueue()
{
    if (!_creatingFullSizeImageQueue)
        _creatingFullSizeImageQueue = std::make_unique<SerialQueue>(QStringLiteral("creatingFullSizeImageQueue"));
    return *_creatingFullSizeImageQueue;
}

void CIZuradEriraView::updateCurrentImageWithImageA(const ci::Image& working, const ci::Image& full)
{
    if (working == imageA && full == originA)
        return;
    imageA = working;
    originA = full;
    setHaveChanges(true);
    validateMask();
}

void CIZuradEriraView::fastSaveCurrentStateWithProgress(bool progress, bool needUndo)
{
    if (_bakes.isPending()) {
        // The running bake sees these changes when it comes back.
        if (_owner)
            _owner->startSmallProgress();
        return;
    }
    const ci::Image small = currentZoomedCIImage(false);
    const ci::Image full = currentFullSizeCIImageForDisplay(false);
    const ci::Rect extent = full.isNull() ? ci::Rect() : full.extent();
    UndoManager* undo = _undoManager;
    if (!full.isNull() && !extent.isEmpty() && !extent.isInfinite() && _haveChanges) {
        setHaveChanges(false);
        if (undo)
            undo->disableUndoRegistration();
        updateCurrentImageWithImageA(small, full);
        if (undo)
            undo->enableUndoRegistration();
        if (needUndo) {
            if (_preparedPathForUndo)
                registerUndo([this, snapshot = _preparedPathForUndo] { applyNewImageFromPath(snapshot); });
            _preparedPathForUndo.reset();
            undoMask();
            applyMask({});
        }
        const BakeBookkeeping::Ticket ticket = _bakes.begin();
        postNotification(kDisableUndo);
        if (progress && _owner)
            _owner->startSmallProgress();
        saveCurrentStateForCIImageInBackground(full, ticket);
        setHaveChanges(false);
    }
    if (undo)
        undo->disableUndoRegistration();
    undoMask();
    applyMask({});
    if (undo)
        undo->enableUndoRegistration();
}

void CIZuradEriraView::saveCurrentStateForCIImageInBackground(const ci::Image& full,
                                                              BakeBookkeeping::Ticket ticket)
{
    QPointer<CIZuradEriraView> self(this);
    const int depth = _bitsPerComponent;
    const ColorSpace colorSpace = _colorSpaceRef;
    creatingFullSizeImageQueue().async([self, full, depth, colorSpace, ticket] {
        const Picture picture = CanvasGraph::render(full, depth, colorSpace, true);
        Dispatch::main().async([self, picture, ticket] {
            if (self)
                self->finishSavingCurrentStateInBackground(picture, ticket);
        });
    });
}

void CIZuradEriraView::finishSavingCurrentStateInBackground(const Picture& picture,
                                                            BakeBookkeeping::Ticket ticket)
{
    _noNeedRedraw = false;
    const BakeBookkeeping::Outcome outcome = _bakes.finish(ticket, _drawing, _haveChanges);
    if (outcome == BakeBookkeeping::Outcome::DropDuringStroke) {
        _needProgressAfterUndo = true;
        // The display graph already holds the baked changes; dropping the picture for good would
        // leave erase and export on the picture before them, and undo blocked.
        _bakeHeldDuringStroke.emplace(picture, ticket);
        return;
    }
    actOnBakeOutcome(outcome, picture);
}

void CIZuradEriraView::settleBakeHeldDuringStroke()
{
    if (!_bakeHeldDuringStroke || _drawing)
        return;
    const auto [picture, ticket] = *std::exchange(_bakeHeldDuringStroke, std::nullopt);
    // A bake started since then decides instead.
    if (_bakes.isPending())
        return;
    using Outcome = BakeBookkeeping::Outcome;
    actOnBakeOutcome(!_bakes.isCurrent(ticket) ? Outcome::DropStaleAndSettle
                     : _haveChanges           ? Outcome::Rebake
                                              : Outcome::Apply,
                     picture);
}

void CIZuradEriraView::actOnBakeOutcome(BakeBookkeeping::Outcome outcome, const Picture& picture)
{
    using Outcome = BakeBookkeeping::Outcome;
    if (outcome == Outcome::DropStaleAndSettle && _haveChanges)
        outcome = Outcome::Rebake;
    switch (outcome) {
    case Outcome::DropDuringStroke:
    case Outcome::DropSuperseded:
    case Outcome::DropStale:
        break;
    case Outcome::Rebake:
        if (_owner)
            _owner->startSmallProgress();
        setHaveChanges(true);
        rebakeKeepingEraseMarks();
        break;
    case Outcome::DropStaleAndSettle:
    case Outcome::Apply:
        if (_owner)
            _owner->stopSmallProgress();
        if (outcome == Outcome::Apply)
            applyNewImage(picture);
        postNotification(kDidFinishGenerating);
        break;
    }
}

void CIZuradEriraView::rebakeKeepingEraseMarks()
{
    // Erase marks do not change the baked picture, and a bake clears the mask: marks painted
    // while the previous bake ran are put back, so a deferred erase still finds them.
    const ci::Image marks = _mode == MarkForErase ? _mask : ci::Image();
    fastSaveCurrentStateWithProgress(false);
    if (marks.isNull())
        return;
    setMaskImage(marks);
    _neeUpdateAccumulator = true;
    undoMask();
    validateMask();
}

Picture CIZuradEriraView::resultImageFullSize(bool fullSize)
{
    if (!_haveChanges)
        return _lastModifyedImage;
    const ci::Image chain = fullSize ? resultGraphFullSize() : currentZoomedCIImage(false);
    if (chain.isNull())
        return _lastModifyedImage;
    return CanvasGraph::render(chain, _bitsPerComponent, _colorSpaceRef);
}

ci::Image CIZuradEriraView::resultGraphFullSize() const
{
    if (!_haveChanges)
        return {};
    const ci::Image chain = currentFullSizeCIImageForDisplay(false);
    // A chain that leaves the baked picture as it is (erase marks alone) needs no render.
    return chain == _originAOfPicture ? ci::Image() : chain;
}

Picture CIZuradEriraView::fastResultImageFullSize(bool fullSize)
{
    if (_bakes.isPending())
        return {};
    return _haveChanges ? resultImageFullSize(fullSize) : _lastModifyedImage;
}

// ---------------------------------------------------------------------------------------------
// Erase hand-off and result cache

std::uint8_t CIZuradEriraView::cancelInpaintFlag() const
{
    return std::atomic_ref<std::uint8_t>(*_cancelInpaintFlag).load();
}

void CIZuradEriraView::setCancelInpaintFlag(std::uint8_t flag)
{
    std::atomic_ref<std::uint8_t>(*_cancelInpaintFlag).store(flag);
}

bool CIZuradEriraView::isMaskEmptyForErase()
{
    if (_mask.isNull())
        return true;
    return !MaskRule::hasHole(CanvasGraph::render(_mask, 8, ColorSpace()).toQImage());
}

void CIZuradEriraView::showEmptyMaskAlert()
{
    runAlert(tr_key("No objects selected"), tr_key("Please select objects to remove with Selection Tools first"),
             tr_key("Close"));
    postNotification(kUnselectMethodButtons);
}

void CIZuradEriraView::applyEraseWithMethod(int method, const std::vector<Picture>& imageArray)
{
    if (_owner && _owner->progressIsActive())
        return;
    CanvasPalette* palette = _owner ? _owner->drawingToolbar() : nullptr;
    const QString key = palette ? palette->selectedMethodName() : QString();
    if (!key.isEmpty() && !EraseResultCache::isBookkeepingKey(key) && _eraseImagesDictionary.contains(key)) {
        finishInpaintWithResultImage(_eraseImagesDictionary.value(key));
        return;
    }
    const Picture cachedMask = _eraseImagesDictionary.value(EraseResultCache::kMaskKey);
    if (cachedMask.isNull() && isMaskEmptyForErase()) {
        showEmptyMaskAlert();
        return;
    }
    Picture source = _eraseImagesDictionary.value(EraseResultCache::kOriginalImageKey);
    if (source.isNull())
        source = fastResultImageFullSize(true);
    if (source.isNull()) {
        // A bake is still running: erase again once the full-size picture is there.
        if (_owner) {
            CanvasOwner* owner = _owner;
            owner->setContinueAfterApplyingBlock(
                [owner, method] { owner->applyEraseDrawingToolbarController(nullptr, method); });
            owner->startSmallProgress();
        }
        return;
    }
    // Cleared before the dialog opens: its Cancel may come before the engine starts.
    setCancelInpaintFlag(0);
    if (_owner)
        _owner->startProgress();
    // On the next turn, so the progress dialog shows first.
    QPointer<CIZuradEriraView> self(this);
    const RunOwner runOwner = currentRunOwner();
    Dispatch::main().async([self, runOwner, method, imageArray, source, cachedMask] {
        if (self)
            self->startErase(method, imageArray, source, cachedMask);
        else
            runOwner.endProgress();
    });
}

CIZuradEriraView::RunOwner CIZuradEriraView::currentRunOwner() const
{
    return {_owner ? QPointer<QObject>(_owner->ownerObject()) : QPointer<QObject>(), _owner};
}

void CIZuradEriraView::RunOwner::endProgress() const
{
    if (alive)
        owner->stopProgress();
}

Picture CIZuradEriraView::renderFullSizeMask() const
{
    ci::Image mask = _scaleFactorFromOriginal != 1.0
                         ? fullSizeMask().croppedTo(originA.extent())
                         : _mask.croppedTo({0, 0, double(_lastModifyedImage.width()),
                                            double(_lastModifyedImage.height())});
    return CanvasGraph::render(mask, 8, ColorSpace());
}

void CIZuradEriraView::startErase(int method, const std::vector<Picture>& imageArray,
                                  const Picture& source, const Picture& cachedMask)
{
    // Cancelled while the dialog opened.
    if (endRunIfCancelled())
        return;
    Picture mask = cachedMask;
    if (mask.isNull()) {
        mask = renderFullSizeMask();
        if (mask.isNull()) {
            if (_owner)
                _owner->stopProgress();
            return;
        }
        // Scaling can thin a faint mark below the hole rule: then there is nothing to erase.
        if (!MaskRule::hasHole(mask.toQImage())) {
            if (_owner)
                _owner->stopProgress();
            showEmptyMaskAlert();
            return;
        }
    }
    EraseRequest request;
    request.backgroundImage.push_back(source);
    request.backgroundImage.insert(request.backgroundImage.end(), imageArray.begin(), imageArray.end());
    request.mask = mask;
    request.method = method;
    inpaintImageInBackgroundWithDict(request);
}

void CIZuradEriraView::inpaintImageInBackgroundWithDict(const EraseRequest& request)
{
    QPointer<CIZuradEriraView> self(this);
    const std::shared_ptr<EraseEngine> engine = _engine;
    const std::shared_ptr<std::uint8_t> cancelFlag = _cancelInpaintFlag;
    const float quality = float(_eraseQuality);
    engine->setDelegate([self](double percent) {
        if (self && self->_owner)
            self->_owner->updateProgress(percent);
    });
    const RunOwner runOwner = currentRunOwner();
    Dispatch::global(Dispatch::Priority::Default)
        .async([self, runOwner, engine, cancelFlag, quality, request] {
            int status = EraseEngine::Cancelled;
            Picture result;
            // A Cancel that came while the run waited for a thread: the engine is not started.
            if (std::atomic_ref<std::uint8_t>(*cancelFlag).load() == 0)
                result =
                    request.backgroundImage.size() == 1
                        ? engine->inpaintImage(request.backgroundImage.front(), request.mask,
                                               request.method, quality, &status, cancelFlag.get())
                        : engine->inpaintImageArray(request.backgroundImage, request.mask,
                                                    request.method, quality, &status,
                                                    cancelFlag.get());
            Dispatch::main().async([self, runOwner, request, result, status] {
                // A canvas dropped meanwhile (another photo came) still ends its owner's dialog.
                if (self)
                    self->finishEngineRun(request, result, status);
                else
                    runOwner.endProgress();
            });
        });
}

bool CIZuradEriraView::endRunIfCancelled()
{
    // A Cancel is honoured wherever the run is: it ends at once, with nothing applied.
    if (cancelInpaintFlag() == 0)
        return false;
    finishInpaintWithResultImage({});
    return true;
}

void CIZuradEriraView::finishEngineRun(const EraseRequest& request, const Picture& result, int status)
{
    // Cancelled while the result was on its way back: it is not applied.
    if (endRunIfCancelled())
        return;
    if (status == EraseEngine::CannotErase) {
        interruptInpaintWithMessage(tr_key("CIZuradEriraErrorInformativeTextInpaint"));
        return;
    }
    if (!result.isNull()) {
        if (!_eraseImagesDictionary.contains(EraseResultCache::kOriginalImageKey))
            setIntoEraseDictionaryImage(request.backgroundImage.front(), EraseResultCache::kOriginalImageKey);
        if (!_eraseImagesDictionary.contains(EraseResultCache::kMaskKey))
            setIntoEraseDictionaryImage(request.mask, EraseResultCache::kMaskKey);
    }
    finishInpaintWithResultImage(result);
}

void CIZuradEriraView::finishInpaintWithResultImage(const Picture& result)
{
    _isEraseWasApllied = true;
    if (!result.isNull()) {
        CanvasPalette* palette = _owner ? _owner->drawingToolbar() : nullptr;
        const QString key = palette ? palette->selectedMethodName() : QString();
        if (!key.isEmpty() && !(_eraseImagesDictionary.value(key) == result))
            setIntoEraseDictionaryImage(result, key);
        if (palette) {
            palette->setSelectedButton();
            palette->setEraseQuality();
        }
        if (_owner)
            _owner->_setImage(result, false);
        applyNewImage(result);
        applyMask({});
        if (!UserDefaults::standard().boolValue(kShowErasingHintKey))
            Dispatch::after(std::chrono::milliseconds(0), this, [this] { showErasingModesHintOnce(); });
    }
    if (_owner)
        _owner->stopProgress();
    _isEraseWasApllied = false;
}

void CIZuradEriraView::showErasingModesHintOnce()
{
    if (UserDefaults::standard().boolValue(kShowErasingHintKey))
        return;
    const QString language = Localisation::current().languageCode();
    QString backgroundFrame = QStringLiteral("{{670, 359},{340,110}}");
    QString lineFrame = QStringLiteral("{{968,420},{74,6}}");
    if (language == QLatin1String("de")) {
        backgroundFrame = QStringLiteral("{{550, 359},{420,110}}");
        lineFrame = QStringLiteral("{{948,420},{74,6}}");
    } else if (language == QLatin1String("en")) {
        backgroundFrame = QStringLiteral("{{704, 375},{305,95}}");
    }
    const QVariantMap help{{"backgroundViewFrame", backgroundFrame},
                           {"helpText", tr_key("CIZuradEriraHelpEraseMessage")},
                           {"lineViewFrame", lineFrame},
                           {"moreInfoLink", QStringLiteral("tab2")}};
    if (_owner)
        _owner->fastHelpClick(QVariantList{help});
    UserDefaults::standard().setBool(kShowErasingHintKey, true);
    UserDefaults::standard().synchronize();
}

void CIZuradEriraView::interruptInpaintWithMessage(const QString& message)
{
    if (_owner)
        _owner->stopProgress();
    postNotification(kUnselectMethodButtons);
    if (message.isEmpty())
        return;
    QPointer<CIZuradEriraView> self(this);
    Dispatch::main().async([self, message] {
        if (self)
            self->runAlert(tr_key("CIZuradEriraErrorMessageInpaint"), message, tr_key("Ok"));
    });
}

void CIZuradEriraView::setIntoEraseDictionaryImage(const Picture& image, const QString& key)
{
    if (image.isNull())
        removeImage(key);
    else
        insertImage(image, key);
}

void CIZuradEriraView::insertImage(const Picture& image, const QString& key)
{
    registerUndo([this, previous = _eraseImagesDictionary.value(key), key] {
        setIntoEraseDictionaryImage(previous, key);
    });
    _eraseImagesDictionary.insert(key, image);
    if (_eraseImagesDictionary.count() >= 3)
        NotificationCenter::defaultCenter().post(kUnselectMethodButtons, nullptr, {{"object", false}});
}

void CIZuradEriraView::removeImage(const QString& key)
{
    registerUndo([this, previous = _eraseImagesDictionary.value(key), key] {
        setIntoEraseDictionaryImage(previous, key);
    });
    _eraseImagesDictionary.remove(key);
    if (_eraseImagesDictionary.count() <= 2)
        NotificationCenter::defaultCenter().post(kUnselectMethodButtons, nullptr, {{"object", true}});
}

void CIZuradEriraView::dropEraseResults()
{
    // The results were made with other extra sources. The kept source picture and mask stay, so
    // the same marks are erased again; this is no undo step of its own, and an undo of the erase
    // that made a result finds the entry already gone.
    if (!_eraseImagesDictionary.hasResult())
        return;
    for (const QString& key : _eraseImagesDictionary.keys()) {
        if (!EraseResultCache::isBookkeepingKey(key))
            _eraseImagesDictionary.remove(key);
    }
    postNotification(kUnselectMethodButtons);
}

void CIZuradEriraView::resetEraseDictionary()
{
    if (_undoManager)
        _undoManager->beginUndoGrouping();
    _blackMaskImageNumber.reset();
    for (const QString& key : _eraseImagesDictionary.keys())
        removeImage(key);
    if (_undoManager)
        _undoManager->endUndoGrouping();
    postNotification(kUnselectMethodButtons);
}

// ---------------------------------------------------------------------------------------------
// Interaction parts and the histogram

CanvasZoom& CIZuradEriraView::zoom() const
{
    return _interaction->zoom();
}

BrushStroke& CIZuradEriraView::strokes() const
{
    return _interaction->strokes();
}

LassoSelection& CIZuradEriraView::lasso() const
{
    return _interaction->lasso();
}

CanvasCursors& CIZuradEriraView::cursors() const
{
    return _interaction->cursors();
}

CanvasSurface& CIZuradEriraView::surface() const
{
    return *_surface;
}

TLHistogramView* CIZuradEriraView::histogram() const
{
    return _histogram;
}

void CIZuradEriraView::setHistogram(TLHistogramView* histogram)
{
    _histogram = histogram;
    updateHistogram();
}

void CIZuradEriraView::updateHistogram()
{
    if (_histogram)
        _histogram->setCIImage(currentZoomedCIImage(false));
}
