#pragma once
// Everything the tool palette reports or asks: its delegate, the main window controller, hands
// each call on to the canvas. The palette talks to nobody else.
//
// The first argument of the palette's own reports is the palette that sends them, so that the
// receiver can ignore an old palette. applyEraseDrawingToolbarController takes it as the canvas's
// palette type: it is the same call the canvas makes on its owner when it retries an erase (with
// no palette), so one member serves both. Values are in the canvas's units; the erase precision
// is 0, 0.5 or 1.
//
// The palette holds its delegate through a DelegatePointer: a destroyed delegate is never called.
#include "kit/DelegatePointer.h"

#include <QCursor>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QVariantList>

class CanvasPalette;
class DrawingToolbarController;
class Picture;
class QObject;
namespace ci {
class Image;
}

class DrawingToolbarControllerDelegate : public KitDelegate {
public:
    using Palette = DrawingToolbarController;

    // Crop toolbar.
    virtual void cancelCropButtonClick() = 0;
    virtual void validateCropButton() = 0;
    // A quarter turn changed what the zoom buttons can do.
    virtual void validateResizebleButtons() {}

    // Help, mask queries and mask commands.
    virtual void fastHelpClick(const QVariantList& helps) = 0;
    // The mask holds no marks and no mask is kept from an earlier erase.
    virtual bool isMaskClear() = 0;
    // The mask holds no marks.
    virtual bool isMaskCleared() = 0;
    virtual void invertMaskForDrawingToolbarController(Palette* palette) = 0;
    virtual void applyRetouchClickDrawingToolbarController(Palette* palette) = 0;
    virtual void drawingToolbarControllerShowMask(Palette* palette, bool show) = 0;
    // method: 0 to 2.
    virtual void applyEraseDrawingToolbarController(CanvasPalette* palette, int method) = 0;
    virtual void addImageForErasingDrawingToolbarController(Palette* palette) = 0;

    // Tool state.
    virtual void drawingToolbarControllerEraseMask(Palette* palette, bool eraseMask) = 0;
    virtual void drawingToolbarControllerMoveImage(Palette* palette, bool moveImage) = 0;
    virtual void drawingToolbarControllerLassoStateChange(Palette* palette, bool on) = 0;
    virtual void drawingToolbarControllerPoligonalLassoStateChange(Palette* palette, bool on) = 0;
    virtual void clearMaskForDrawingToolbarController(Palette* palette) = 0;

    // Brush.
    virtual void drawingToolbarControllerBrushSizeDidChange(Palette* palette, double size) = 0;
    virtual void drawingToolbarControllerSoftnessDidChange(Palette* palette, double softness) = 0;
    virtual void drawingToolbarControllerOpacityDidChange(Palette* palette, double opacity) = 0;

    // Global adjustments.
    virtual void drawingToolbarControllerExposureDidChange(Palette* palette, double value) = 0;
    virtual void drawingToolbarControllerBrightnessDidChange(Palette* palette, double value) = 0;
    virtual void drawingToolbarControllerSaturationDidChange(Palette* palette, double value) = 0;
    virtual void drawingToolbarControllerContrastDidChange(Palette* palette, double value) = 0;
    virtual void drawingToolbarControllerHueDidChange(Palette* palette, double value) = 0;
    virtual void drawingToolbarControllerBlurDidChange(Palette* palette, double value) = 0;
    // In kelvin.
    virtual void drawingToolbarControllerTemperatureDidChange(Palette* palette, double value) = 0;
    virtual void drawingToolbarControllerTintDidChange(Palette* palette, double value) = 0;
    virtual void drawingToolbarControllerHighlightDidChange(Palette* palette, double value) = 0;
    virtual void drawingToolbarControllerClarityDidChange(Palette* palette, double value) = 0;
    virtual void drawingToolbarControllerShadowDidChange(Palette* palette, double value) = 0;
    virtual void drawingToolbarControllerSharpenDidChange(Palette* palette, double value) = 0;
    virtual void drawingToolbarControllerNoiseDidChange(Palette* palette, double value) = 0;

    // Retouch adjustments of the painted area.
    virtual void drawingToolbarControllerBrightnessBackgroundDidChange(Palette* palette,
                                                                       double value) = 0;
    virtual void drawingToolbarControllerSaturationBackgroundDidChange(Palette* palette,
                                                                       double value) = 0;
    virtual void drawingToolbarControllerHueBackgroundDidChange(Palette* palette, double value) = 0;
    virtual void drawingToolbarControllerClarityBackgroundDidChange(Palette* palette,
                                                                    double value) = 0;
    virtual void drawingToolbarControllerContrastBackgroundDidChange(Palette* palette,
                                                                     double value) = 0;
    virtual void drawingToolbarControllerBlurBackgroundDidChange(Palette* palette,
                                                                 double value) = 0;
    virtual void drawingToolbarControllerSharpenBackgroundDidChange(Palette* palette,
                                                                    double value) = 0;
    virtual void drawingToolbarControllerLightenBackgroundDidChange(Palette* palette,
                                                                    double value) = 0;
    virtual void drawingToolbarControllerDarkenBackgroundDidChange(Palette* palette,
                                                                   double value) = 0;
    virtual void drawingToolbarControllerExposureBackgroundDidChange(Palette* palette,
                                                                     double value) = 0;
    virtual void drawingToolbarControllerShadowBackgroundDidChange(Palette* palette,
                                                                   double value) = 0;
    // In kelvin.
    virtual void drawingToolbarControllerTemperatureBackgroundDidChange(Palette* palette,
                                                                        double value) = 0;
    virtual void drawingToolbarControllerTintBackgroundDidChange(Palette* palette,
                                                                 double value) = 0;

    // Erase precision: 0, 0.5 or 1.
    virtual void drawingToolbarControllerEraseQualityDidChange(Palette* palette,
                                                               double quality) = 0;

    virtual void drawingToolbarControllerHighlightBackgroundDidChange(Palette* palette,
                                                                      double value) = 0;
    virtual void drawingToolbarControllerRedBackgroundDidChange(Palette* palette, double value) = 0;
    virtual void drawingToolbarControllerGreenBackgroundDidChange(Palette* palette,
                                                                  double value) = 0;
    virtual void drawingToolbarControllerBlueBackgroundDidChange(Palette* palette,
                                                                 double value) = 0;

    // Help videos and compare (the palette itself never sends the compare calls).
    virtual void drawingToolbarControllerShowHelpVideoWithName(Palette* palette,
                                                               const QString& name) = 0;
    virtual void compareDidClickInDrawingToolbarController(Palette* palette) = 0;
    virtual void showAdvancedCompareDidClickInDrawingToolbarController(Palette* palette) = 0;
    virtual void hideAdvancedCompareDidClickInDrawingToolbarController(Palette* palette) = 0;

    virtual void validateUndoRedoButtonsState() = 0;
    // The cursor shown over a brush slider while it is dragged.
    virtual QCursor brushCursorForDrawingToolbarController(Palette* palette) = 0;
    virtual QImage previewImageForDrawingToolbarController(Palette* palette, QSizeF size,
                                                           double brushSize, double brushSoftness,
                                                           double brushOpacity) = 0;
    // Undo targets of the canvas's mask and image steps (the palette never sends them).
    virtual void drawingToolbarControllerApplyMask(Palette* palette, const ci::Image& mask) = 0;
    virtual void drawingToolbarControllerApplyNewImage(Palette* palette, const Picture& image) = 0;

    // The main window's tool (always 5, the painter) and the canvas's mode (0 marks for erase,
    // 1 clone stamp, 2 retouch, 3 adjust).
    virtual void drawingToolbarControllerSetTool(Palette* palette, qint64 tool) = 0;
    virtual void drawingToolbarControllerSetMode(Palette* palette, qint64 mode) = 0;

    // Crop toolbar (sender: the control).
    virtual void resetCropProportions() = 0;
    virtual void applyCropClick(QObject* sender) = 0;
    virtual void lockProportionsClick(QObject* sender) = 0;
    virtual void proportionsComboBoxDidChange(QObject* sender) = 0;
};
