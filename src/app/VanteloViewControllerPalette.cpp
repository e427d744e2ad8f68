// The tool palette's side of the main window: the palette of each photo is made here with the
// controller as its delegate, and every report of it is handed on to the canvas of the same
// photo. A call from any palette but the current one changes nothing (queries answer nothing);
// the erase, the mask queries and the tool switch are the exceptions, as the canvas and the main
// window send them too. The brush, precision, adjustment and retouch values go through one table
// from the palette's member to the canvas's setter, unchanged.
//
// The crop and compare members belong to those commands: they call what the window
// has of them and otherwise do nothing.
#include "app/VanteloViewController.h"

#include "app/imageview/TLImageView.h"
#include "app/palette/DrawingToolbarController.h"
#include "app/services/PainterToolsService.h"
#include "canvas/CIZuradEriraView.h"
#include "canvas/CanvasCursors.h"
#include "canvas/LassoSelection.h"
#include "kit/TLButton.h"

#include <algorithm>
#include <array>

namespace {

using Delegate = DrawingToolbarControllerDelegate;
using ValueMessage = void (Delegate::*)(DrawingToolbarController*, double);
using CanvasSetter = void (CIZuradEriraView::*)(double);

// One row of the value table: the palette report to match and the canvas setter that receives its
// value. Both fields are member pointers, and forwardValue picks a row by comparing the report
// pointer with ==.
struct ValueForwarder {
    // The key each wrapper passes. If two rows had the same key, only the first could ever be
    // reached.
    ValueMessage message;
    CanvasSetter setter;
};

// The palette's value members and the canvas setters they reach.
constexpr std::array<ValueForwarder, 34> kValueForwarders = {{
    {&Delegate::drawingToolbarControllerBrushSizeDidChange, &CIZuradEriraView::setBrushSize},
    {&Delegate::drawingToolbarControllerSoftnessDidChange, &CIZuradEriraView::setBrushSoftness},
    {&Delegate::drawingToolbarControllerOpacityDidChange, &CIZuradEriraView::setBrushOpacity},
    {&Delegate::drawingToolbarControllerEraseQualityDidChange, &CIZuradEriraView::setEraseQuality},
    {&Delegate::drawingToolbarControllerExposureDidChange, &CIZuradEriraView::setExposure},
    {&Delegate::drawingToolbarControllerBrightnessDidChange, &CIZuradEriraView::setBrightness},
    {&Delegate::drawingToolbarControllerSaturationDidChange, &CIZuradEriraView::setSaturation},
    {&Delegate::drawingToolbarControllerContrastDidChange, &CIZuradEriraView::setContrast},
    {&Delegate::drawingToolbarControllerHueDidChange, &CIZuradEriraView::setHue},
    {&Delegate::drawingToolbarControllerBlurDidChange, &CIZuradEriraView::setBlur},
    {&Delegate::drawingToolbarControllerTemperatureDidChange, &CIZuradEriraView::setTemperature},
    {&Delegate::drawingToolbarControllerTintDidChange, &CIZuradEriraView::setTint},
    {&Delegate::drawingToolbarControllerHighlightDidChange, &CIZuradEriraView::setHighlight},
    {&Delegate::drawingToolbarControllerClarityDidChange, &CIZuradEriraView::setClarity},
    {&Delegate::drawingToolbarControllerShadowDidChange, &CIZuradEriraView::setShadow},
    {&Delegate::drawingToolbarControllerSharpenDidChange, &CIZuradEriraView::setSharpen},
    {&Delegate::drawingToolbarControllerNoiseDidChange, &CIZuradEriraView::setNoise},
    {&Delegate::drawingToolbarControllerBrightnessBackgroundDidChange,
     &CIZuradEriraView::setBrightnessBackground},
    {&Delegate::drawingToolbarControllerSaturationBackgroundDidChange,
     &CIZuradEriraView::setSaturationBackground},
    {&Delegate::drawingToolbarControllerHueBackgroundDidChange,
     &CIZuradEriraView::setHueBackground},
    {&Delegate::drawingToolbarControllerClarityBackgroundDidChange,
     &CIZuradEriraView::setClarityBackground},
    {&Delegate::drawingToolbarControllerContrastBackgroundDidChange,
     &CIZuradEriraView::setContrastBackground},
    {&Delegate::drawingToolbarControllerBlurBackgroundDidChange,
     &CIZuradEriraView::setBlurBackground},
    {&Delegate::drawingToolbarControllerSharpenBackgroundDidChange,
     &CIZuradEriraView::setSharpenBackground},
    {&Delegate::drawingToolbarControllerLightenBackgroundDidChange,
     &CIZuradEriraView::setLightenBackground},
    {&Delegate::drawingToolbarControllerDarkenBackgroundDidChange,
     &CIZuradEriraView::setDarkenBackground},
    {&Delegate::drawingToolbarControllerExposureBackgroundDidChange,
     &CIZuradEriraView::setExposureBackground},
    {&Delegate::drawingToolbarControllerShadowBackgroundDidChange,
     &CIZuradEriraView::setShadowBackground},
    {&Delegate::drawingToolbarControllerTemperatureBackgroundDidChange,
     &CIZuradEriraView::setTemperatureBackground},
    {&Delegate::drawingToolbarControllerTintBackgroundDidChange,
     &CIZuradEriraView::setTintBackground},
    {&Delegate::drawingToolbarControllerHighlightBackgroundDidChange,
     &CIZuradEriraView::setHighlightBackground},
    {&Delegate::drawingToolbarControllerRedBackgroundDidChange,
     &CIZuradEriraView::setRedBackground},
    {&Delegate::drawingToolbarControllerGreenBackgroundDidChange,
     &CIZuradEriraView::setGreenBackground},
    {&Delegate::drawingToolbarControllerBlueBackgroundDidChange,
     &CIZuradEriraView::setBlueBackground},
}};

} // namespace

// ---- The palette of the current photo

PaletteParts VanteloViewController::makeDrawingToolbar()
{
    // The palette reads defaults_ and uses the window's own undo manager, so its steps go on the
    // same undo stack as the top bar's mode clicks.
    auto palette = std::make_unique<DrawingToolbarController>(defaults_);
    palette->setDelegate(this);
    palette->setUndoManager(undoManager_);
    // Current before its view is loaded: the set-up already reports to the delegate.
    drawingToolbar_ = palette.get();
    // The returned PaletteParts owns the palette; drawingToolbar_ only points to it, and canvasFor
    // compares against that pointer.
    QWidget* view = palette->view();
    TLHistogramView* histogram = palette->histogram();
    return {std::move(palette), view, histogram};
}

DrawingToolbarController* VanteloViewController::drawingToolbarController() const
{
    return drawingToolbar_;
}

// The gate for the palette reports. It returns the painter canvas only when the sender is the
// current palette, and null otherwise. painterView() can itself be null, so every caller checks
// the result.
CIZuradEriraView* VanteloViewController::canvasFor(Palette* palette) const
{
    return palette == drawingToolbar_.data() ? painterView() : nullptr;
}

// ---- Values

void VanteloViewController::forwardValue(PaletteValueMessage message, Palette* palette,
                                         double value)
{
    // A report from a palette that is not current ends here, before the table is searched.
    CIZuradEriraView* canvas = canvasFor(palette);
    if (!canvas)
        return;
    // A linear scan of at most 34 rows, comparing member pointers. The first row whose report
    // matches is used.
    const auto* forwarder =
        std::find_if(kValueForwarders.begin(), kValueForwarders.end(),
                     [message](const ValueForwarder& row) { return row.message == message; });
    // A report with no row is silently dropped, so each new value needs both a wrapper and a row
    // in kValueForwarders.
    if (forwarder != kValueForwarders.end())
        (canvas->*forwarder->setter)(value);
}

// Each value report follows this pattern: it passes its own delegate member as the key. The key
// must be the member with the same name, or the value reaches the wrong canvas setter.
void VanteloViewController::drawingToolbarControllerBrushSizeDidChange(Palette* palette,
                                                                       double value)
{
    forwardValue(&Delegate::drawingToolbarControllerBrushSizeDidChange, palette, value);
}

void VanteloViewController::drawingToolbarControllerSoftnessDidChange(Palette* palette,
                                                                      double value)
{
    forwardValue(&Delegate::drawingToolbarControllerSoftnessDidChange, palette, value);
}

void VanteloViewController::drawingToolbarControllerOpacityDidChange(Palette* palette, double value)
{
    forwardValue(&Delegate::drawingToolbarControllerOpacityDidChange, palette, value);
}

void VanteloViewController::drawingToolbarControllerEraseQualityDidChange(Palette* palette,
                                                                          double value)
{
    forwardValue(&Delegate::drawingToolbarControllerEraseQualityDidChange, palette, value);
}

void VanteloViewController::drawingToolbarControllerExposureDidChange(Palette* palette,
                                                                      double value)
{
    forwardValue(&Delegate::drawingToolbarControllerExposureDidChange, palette, value);
}

void VanteloViewController::drawingToolbarControllerBrightnessDidChange(Palette* palette,
                                                                        double value)
{
    forwardValue(&Delegate::drawingToolbarControllerBrightnessDidChange, palette, value);
}

void VanteloViewController::drawingToolbarControllerSaturationDidChange(Palette* palette,
                                                                        double value)
{
    forwardValue(&Delegate::drawingToolbarControllerSaturationDidChange, palette, value);
}

void VanteloViewController::drawingToolbarControllerContrastDidChange(Palette* palette,
                                                                      double value)
{
    forwardValue(&Delegate::drawingToolbarControllerContrastDidChange, palette, value);
}

void VanteloViewController::drawingToolbarControllerHueDidChange(Palette* palette, double value)
{
    forwardValue(&Delegate::drawingToolbarControllerHueDidChange, palette, value);
}

void VanteloViewController::drawingToolbarControllerBlurDidChange(Palette* palette, double value)
{
    forwardValue(&Delegate::drawingToolbarControllerBlurDidChange, palette, value);
}

void VanteloViewController::drawingToolbarControllerTemperatureDidChange(Palette* palette,
                                                                         double value)
{
    forwardValue(&Delegate::drawingToolbarControllerTemperatureDidChange, palette, value);
}

void VanteloViewController::drawingToolbarControllerTintDidChange(Palette* palette, double value)
{
    forwardValue(&Delegate::drawingToolbarControllerTintDidChange, palette, value);
}

void VanteloViewController::drawingToolbarControllerHighlightDidChange(Palette* palette,
                                                                       double value)
{
    forwardValue(&Delegate::drawingToolbarControllerHighlightDidChange, palette, value);
}

void VanteloViewController::drawingToolbarControllerClarityDidChange(Palette* palette, double value)
{
    forwardValue(&Delegate::drawingToolbarControllerClarityDidChange, palette, value);
}

void VanteloViewController::drawingToolbarControllerShadowDidChange(Palette* palette, double value)
{
    forwardValue(&Delegate::drawingToolbarControllerShadowDidChange, palette, value);
}

void VanteloViewController::drawingToolbarControllerSharpenDidChange(Palette* palette, double value)
{
    forwardValue(&Delegate::drawingToolbarControllerSharpenDidChange, palette, value);
}

void VanteloViewController::drawingToolbarControllerNoiseDidChange(Palette* palette, double value)
{
    forwardValue(&Delegate::drawingToolbarControllerNoiseDidChange, palette, value);
}

// The background variants are separate rows with their own canvas setters; they do not share rows
// with the same-named values above.
void VanteloViewController::drawingToolbarControllerBrightnessBackgroundDidChange(Palette* palette,
                                                                                  double value)
{
    forwardValue(&Delegate::drawingToolbarControllerBrightnessBackgroundDidChange, palette, value);
}

void VanteloViewController::drawingToolbarControllerSaturationBackgroundDidChange(Palette* palette,
                                                                                  double value)
{
    forwardValue(&Delegate::drawingToolbarControllerSaturationBackgroundDidChange, palette, value);
}

void VanteloViewController::drawingToolbarControllerHueBackgroundDidChange(Palette* palette,
                                                                           double value)
{
    forwardValue(&Delegate::drawingToolbarControllerHueBackgroundDidChange, palette, value);
}

void VanteloViewController::drawingToolbarControllerClarityBackgroundDidChange(Palette* palette,
                                                                               double value)
{
    forwardValue(&Delegate::drawingToolbarControllerClarityBackgroundDidChange, palette, value);
}

void VanteloViewController::drawingToolbarControllerContrastBackgroundDidChange(Palette* palette,
                                                                                double value)
{
    forwardValue(&Delegate::drawingToolbarControllerContrastBackgroundDidChange, palette, value);
}

void VanteloViewController::drawingToolbarControllerBlurBackgroundDidChange(Palette* palette,
                                                                            double value)
{
    forwardValue(&Delegate::drawingToolbarControllerBlurBackgroundDidChange, palette, value);
}

void VanteloViewController::drawingToolbarControllerSharpenBackgroundDidChange(Palette* palette,
                                                                               double value)
{
    forwardValue(&Delegate::drawingToolbarControllerSharpenBackgroundDidChange, palette, value);
}

void VanteloViewController::drawingToolbarControllerLightenBackgroundDidChange(Palette* palette,
                                                                               double value)
{
    forwardValue(&Delegate::drawingToolbarControllerLightenBackgroundDidChange, palette, value);
}

void VanteloViewController::drawingToolbarControllerDarkenBackgroundDidChange(Palette* palette,
                                                                              double value)
{
    forwardValue(&Delegate::drawingToolbarControllerDarkenBackgroundDidChange, palette, value);
}

void VanteloViewController::drawingToolbarControllerExposureBackgroundDidChange(Palette* palette,
                                                                                double value)
{
    forwardValue(&Delegate::drawingToolbarControllerExposureBackgroundDidChange, palette, value);
}

void VanteloViewController::drawingToolbarControllerShadowBackgroundDidChange(Palette* palette,
                                                                              double value)
{
    forwardValue(&Delegate::drawingToolbarControllerShadowBackgroundDidChange, palette, value);
}

void VanteloViewController::drawingToolbarControllerTemperatureBackgroundDidChange(Palette* palette,
                                                                                   double value)
{
    forwardValue(&Delegate::drawingToolbarControllerTemperatureBackgroundDidChange, palette, value);
}

void VanteloViewController::drawingToolbarControllerTintBackgroundDidChange(Palette* palette,
                                                                            double value)
{
    forwardValue(&Delegate::drawingToolbarControllerTintBackgroundDidChange, palette, value);
}

void VanteloViewController::drawingToolbarControllerHighlightBackgroundDidChange(Palette* palette,
                                                                                 double value)
{
    forwardValue(&Delegate::drawingToolbarControllerHighlightBackgroundDidChange, palette, value);
}

void VanteloViewController::drawingToolbarControllerRedBackgroundDidChange(Palette* palette,
                                                                           double value)
{
    forwardValue(&Delegate::drawingToolbarControllerRedBackgroundDidChange, palette, value);
}

void VanteloViewController::drawingToolbarControllerGreenBackgroundDidChange(Palette* palette,
                                                                             double value)
{
    forwardValue(&Delegate::drawingToolbarControllerGreenBackgroundDidChange, palette, value);
}

// The last row of the table. Every wrapper here matches exactly one of the 34 rows.
void VanteloViewController::drawingToolbarControllerBlueBackgroundDidChange(Palette* palette,
                                                                            double value)
{
    forwardValue(&Delegate::drawingToolbarControllerBlueBackgroundDidChange, palette, value);
}

// ---- Mask, lasso, brush and hand

bool VanteloViewController::isMaskClear()
{
    // Not gated by palette: it asks the current canvas directly and answers false when there is
    // none.
    CIZuradEriraView* canvas = painterView();
    return canvas && canvas->isMaskClear();
}

bool VanteloViewController::isMaskCleared()
{
    CIZuradEriraView* canvas = painterView();
    return canvas && canvas->isMaskCleared();
}

// The mask commands below reach the canvas only when the request comes from the current palette.
void VanteloViewController::invertMaskForDrawingToolbarController(Palette* palette)
{
    if (CIZuradEriraView* canvas = canvasFor(palette))
        canvas->invertMask();
}

void VanteloViewController::clearMaskForDrawingToolbarController(Palette* palette)
{
    if (CIZuradEriraView* canvas = canvasFor(palette))
        canvas->clearMask();
}

void VanteloViewController::drawingToolbarControllerShowMask(Palette* palette, bool show)
{
    if (CIZuradEriraView* canvas = canvasFor(palette))
        canvas->setShowMask(show);
}

void VanteloViewController::drawingToolbarControllerEraseMask(Palette* palette, bool eraseMask)
{
    if (CIZuradEriraView* canvas = canvasFor(palette))
        canvas->setEraseMask(eraseMask);
}

void VanteloViewController::drawingToolbarControllerLassoStateChange(Palette* palette, bool on)
{
    // The free-hand lasso: never polygonal.
    if (CIZuradEriraView* canvas = canvasFor(palette)) {
        // The polygonal flag is cleared before the tool is switched, so the tool never turns on in
        // polygonal mode.
        canvas->lasso().setPoligonalLasso(false);
        canvas->lasso().setLassoTool(on);
    }
}

void VanteloViewController::drawingToolbarControllerPoligonalLassoStateChange(Palette* palette,
                                                                              bool on)
{
    // Both calls take the same flag, so turning polygonal off also turns the lasso tool off
    // entirely instead of falling back to the free-hand lasso.
    if (CIZuradEriraView* canvas = canvasFor(palette)) {
        canvas->lasso().setLassoTool(on);
        canvas->lasso().setPoligonalLasso(on);
    }
}

void VanteloViewController::drawingToolbarControllerMoveImage(Palette* palette, bool moveImage)
{
    // Explicit gate: only the current palette may move the top bar's hand. The button then follows
    // even when there is no canvas, because the canvas is looked up only afterwards.
    if (palette != drawingToolbar_.data())
        return;
    // The top bar's hand follows the palette's.
    if (moveImageButton_)
        moveImageButton_->setState(moveImage ? 1 : 0);
    if (CIZuradEriraView* canvas = painterView())
        canvas->setMoveImage(moveImage);
}

void VanteloViewController::applyRetouchClickDrawingToolbarController(Palette* palette)
{
    // The painted retouch becomes part of the working picture, baked behind the small spinner.
    if (CIZuradEriraView* canvas = canvasFor(palette))
        canvas->fastSaveCurrentStateWithProgress(true);
}

// Returns a default QCursor when the sender is not the current palette or there is no canvas.
QCursor VanteloViewController::brushCursorForDrawingToolbarController(Palette* palette)
{
    CIZuradEriraView* canvas = canvasFor(palette);
    return canvas ? canvas->cursors().additionalDrawingCursorWithDiametr(0) : QCursor();
}

QImage VanteloViewController::previewImageForDrawingToolbarController(Palette* palette, QSizeF size,
                                                                      double brushSize,
                                                                      double brushSoftness,
                                                                      double brushOpacity)
{
    CIZuradEriraView* canvas = canvasFor(palette);
    // QSizeF::toSize rounds each side to the nearest integer; for example, 31.6 × 20.4 becomes 32
    // × 20. Without a canvas, a null QImage is returned.
    return canvas ? canvas->cursors().previewImageWithSize(size.toSize(), brushSize, brushSoftness,
                                                           brushOpacity)
                  : QImage();
}

// ---- Mask and image steps, tool and mode

void VanteloViewController::drawingToolbarControllerApplyMask(Palette* palette,
                                                              const ci::Image& mask)
{
    // The mask replaces the canvas's mask only for the current palette's canvas.
    if (CIZuradEriraView* canvas = canvasFor(palette))
        canvas->applyMask(mask);
}

void VanteloViewController::drawingToolbarControllerApplyNewImage(Palette* palette,
                                                                  const Picture& image)
{
    if (CIZuradEriraView* canvas = canvasFor(palette))
        canvas->applyNewImage(image);
}

// The entry point for callers other than the palette. It passes drawingToolbar_ as the sender, so
// canvasFor's gate lets the mask through to the painter canvas.
void VanteloViewController::applyMask(const ci::Image& mask)
{
    // The canvas registers the mask it replaces as a call of this; replaying it registers the
    // inverse in turn.
    if (painterView())
        drawingToolbarControllerApplyMask(drawingToolbar_, mask);
}

// Same route as applyMask: it checks that a canvas exists, then sends the picture in as if the
// current palette had sent it.
void VanteloViewController::applyNewImage(const Picture& image)
{
    if (painterView())
        drawingToolbarControllerApplyNewImage(drawingToolbar_, image);
}

// Not gated: any palette, as well as the canvas and main window, may switch the tool. The 64-bit
// id is narrowed to int.
void VanteloViewController::drawingToolbarControllerSetTool(Palette* /*palette*/, qint64 tool)
{
    setTool(int(tool));
}

// Gated, unlike the tool switch; the mode id is narrowed to int before it reaches the canvas.
void VanteloViewController::drawingToolbarControllerSetMode(Palette* palette, qint64 mode)
{
    if (CIZuradEriraView* canvas = canvasFor(palette))
        canvas->setMode(int(mode));
}

// ---- Members of the crop, compare and help-video commands

void VanteloViewController::validateCropButton()
{
    // Passes the check on to the responder view when it exists; otherwise nothing happens.
    if (responderView_)
        responderView_->validateCropButton();
}

void VanteloViewController::compareDidClickInDrawingToolbarController(Palette* /*palette*/)
{
}

void VanteloViewController::showAdvancedCompareDidClickInDrawingToolbarController(
    Palette* /*palette*/)
{
}

void VanteloViewController::hideAdvancedCompareDidClickInDrawingToolbarController(
    Palette* /*palette*/)
{
}
