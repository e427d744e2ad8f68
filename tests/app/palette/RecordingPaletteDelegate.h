/*
 * Stands in for the palette's delegate in the palette tests. Each report the palette makes is
 * appended to calls as a short name and its argument, in the order it arrives. Tests clear the
 * record, act, then read it back through names, trace, count and last, each of which filters by
 * name and keeps that order. The mask queries answer from maskClear and maskCleared, the brush
 * cursor query counts itself in cursorRequests and returns a cross cursor, and the preview query
 * returns an empty image; none of these queries is recorded.
 */
#pragma once
// A palette delegate that records every report in order, as a name and a value, and answers the
// mask queries and the brush cursor as a test sets them.
#include "app/palette/DrawingToolbarControllerDelegate.h"

#include <QStringList>
#include <QVariant>

#include <utility>
#include <vector>

class RecordingPaletteDelegate : public DrawingToolbarControllerDelegate {
public:
    struct Call {
        QString name;
        QVariant value;
    };
    // Emptied by clear(); nothing else in this class removes entries.
    std::vector<Call> calls;
    // What isMaskClear() answers; true until a test changes it.
    bool maskClear = true;
    // Answered by isMaskCleared(), kept apart from maskClear so the two queries can give different
    // answers.
    bool maskCleared = true;
    // Counts brush cursor queries; clear() leaves it alone, so tests reset it themselves.
    int cursorRequests = 0;

    // Empties the call record only; the mask answers and the cursor count keep their values.
    void clear() { calls.clear(); }
    // The names of the calls in order, keeping only those listed (all when none are).
    QStringList names(const QStringList& only = {}) const
    {
        QStringList result;
        for (const Call& call : calls) {
            // An empty filter keeps every call, so names() with no argument lists every recorded
            // name.
            if (only.isEmpty() || only.contains(call.name))
                result << call.name;
        }
        return result;
    }
    // The calls as "name=value", keeping only those listed.
    QStringList trace(const QStringList& only) const
    {
        QStringList result;
        for (const Call& call : calls) {
            if (only.contains(call.name))
                result << call.name + "=" + call.value.toString();
        }
        return result;
    }
    // Counts through names() with a one-name filter; a name never reported gives 0.
    int count(const QString& name) const { return int(names({name}).size()); }
    // The value of the last call of that name; invalid when there was none.
    QVariant last(const QString& name) const
    {
        // Searches from the newest call backwards, so a report made several times returns its
        // latest value.
        for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
            if (it->name == name)
                return it->value;
        }
        // An invalid QVariant converts to 0 or false, so a test reading toInt or toBool of a
        // report that never came sees 0 or false.
        return {};
    }

    // Each override records under a short name, and the tests use that name rather than the method
    // name; reports without an argument carry an invalid value.
    void cancelCropButtonClick() override { record("cancelCrop"); }
    void validateCropButton() override { record("validateCrop"); }
    void validateResizebleButtons() override { record("validateResizeble"); }
    void fastHelpClick(const QVariantList& helps) override { record("fastHelp", helps); }
    // The two mask queries answer from the fields and leave nothing in calls.
    bool isMaskClear() override { return maskClear; }
    bool isMaskCleared() override { return maskCleared; }
    void invertMaskForDrawingToolbarController(Palette*) override { record("invertMask"); }
    void applyRetouchClickDrawingToolbarController(Palette*) override { record("applyRetouch"); }
    void drawingToolbarControllerShowMask(Palette*, bool show) override
    {
        record("showMask", show);
    }
    // Records the method number only; like every palette argument in this class, the CanvasPalette
    // pointer is ignored.
    void applyEraseDrawingToolbarController(CanvasPalette*, int method) override
    {
        record("applyErase", method);
    }
    void addImageForErasingDrawingToolbarController(Palette*) override { record("addImage"); }
    void drawingToolbarControllerEraseMask(Palette*, bool on) override { record("eraseMask", on); }
    void drawingToolbarControllerMoveImage(Palette*, bool on) override { record("moveImage", on); }
    void drawingToolbarControllerLassoStateChange(Palette*, bool on) override
    {
        record("lasso", on);
    }
    void drawingToolbarControllerPoligonalLassoStateChange(Palette*, bool on) override
    {
        record("polygonalLasso", on);
    }
    void clearMaskForDrawingToolbarController(Palette*) override { record("clearMask"); }
    void drawingToolbarControllerBrushSizeDidChange(Palette*, double v) override
    {
        record("brushSize", v);
    }
    void drawingToolbarControllerSoftnessDidChange(Palette*, double v) override
    {
        record("softness", v);
    }
    void drawingToolbarControllerOpacityDidChange(Palette*, double v) override
    {
        record("opacity", v);
    }
    void drawingToolbarControllerExposureDidChange(Palette*, double v) override
    {
        record("exposure", v);
    }
    void drawingToolbarControllerBrightnessDidChange(Palette*, double v) override
    {
        record("brightness", v);
    }
    void drawingToolbarControllerSaturationDidChange(Palette*, double v) override
    {
        record("saturation", v);
    }
    void drawingToolbarControllerContrastDidChange(Palette*, double v) override
    {
        record("contrast", v);
    }
    void drawingToolbarControllerHueDidChange(Palette*, double v) override { record("hue", v); }
    void drawingToolbarControllerBlurDidChange(Palette*, double v) override { record("blur", v); }
    void drawingToolbarControllerTemperatureDidChange(Palette*, double v) override
    {
        record("temperature", v);
    }
    void drawingToolbarControllerTintDidChange(Palette*, double v) override { record("tint", v); }
    void drawingToolbarControllerHighlightDidChange(Palette*, double v) override
    {
        record("highlight", v);
    }
    void drawingToolbarControllerClarityDidChange(Palette*, double v) override
    {
        record("clarity", v);
    }
    void drawingToolbarControllerShadowDidChange(Palette*, double v) override
    {
        record("shadow", v);
    }
    void drawingToolbarControllerSharpenDidChange(Palette*, double v) override
    {
        record("sharpen", v);
    }
    void drawingToolbarControllerNoiseDidChange(Palette*, double v) override { record("noise", v); }
    void drawingToolbarControllerBrightnessBackgroundDidChange(Palette*, double v) override
    {
        record("brightnessBackground", v);
    }
    void drawingToolbarControllerSaturationBackgroundDidChange(Palette*, double v) override
    {
        record("saturationBackground", v);
    }
    void drawingToolbarControllerHueBackgroundDidChange(Palette*, double v) override
    {
        record("hueBackground", v);
    }
    void drawingToolbarControllerClarityBackgroundDidChange(Palette*, double v) override
    {
        record("clarityBackground", v);
    }
    void drawingToolbarControllerContrastBackgroundDidChange(Palette*, double v) override
    {
        record("contrastBackground", v);
    }
    void drawingToolbarControllerBlurBackgroundDidChange(Palette*, double v) override
    {
        record("blurBackground", v);
    }
    void drawingToolbarControllerSharpenBackgroundDidChange(Palette*, double v) override
    {
        record("sharpenBackground", v);
    }
    void drawingToolbarControllerLightenBackgroundDidChange(Palette*, double v) override
    {
        record("lightenBackground", v);
    }
    void drawingToolbarControllerDarkenBackgroundDidChange(Palette*, double v) override
    {
        record("darkenBackground", v);
    }
    void drawingToolbarControllerExposureBackgroundDidChange(Palette*, double v) override
    {
        record("exposureBackground", v);
    }
    void drawingToolbarControllerShadowBackgroundDidChange(Palette*, double v) override
    {
        record("shadowBackground", v);
    }
    void drawingToolbarControllerTemperatureBackgroundDidChange(Palette*, double v) override
    {
        record("temperatureBackground", v);
    }
    void drawingToolbarControllerTintBackgroundDidChange(Palette*, double v) override
    {
        record("tintBackground", v);
    }
    void drawingToolbarControllerEraseQualityDidChange(Palette*, double v) override
    {
        record("eraseQuality", v);
    }
    void drawingToolbarControllerHighlightBackgroundDidChange(Palette*, double v) override
    {
        record("highlightBackground", v);
    }
    void drawingToolbarControllerRedBackgroundDidChange(Palette*, double v) override
    {
        record("redBackground", v);
    }
    void drawingToolbarControllerGreenBackgroundDidChange(Palette*, double v) override
    {
        record("greenBackground", v);
    }
    void drawingToolbarControllerBlueBackgroundDidChange(Palette*, double v) override
    {
        record("blueBackground", v);
    }
    void drawingToolbarControllerShowHelpVideoWithName(Palette*, const QString& name) override
    {
        record("helpVideo", name);
    }
    void compareDidClickInDrawingToolbarController(Palette*) override { record("compare"); }
    void showAdvancedCompareDidClickInDrawingToolbarController(Palette*) override
    {
        record("showCompare");
    }
    void hideAdvancedCompareDidClickInDrawingToolbarController(Palette*) override
    {
        record("hideCompare");
    }
    void validateUndoRedoButtonsState() override { record("validateUndoRedo"); }
    // Counted rather than recorded, so a cursor request never shows in names() or trace().
    QCursor brushCursorForDrawingToolbarController(Palette*) override
    {
        ++cursorRequests;
        return QCursor(Qt::CrossCursor);
    }
    // Returns a null QImage and records nothing.
    QImage previewImageForDrawingToolbarController(Palette*, QSizeF, double, double,
                                                   double) override
    {
        return {};
    }
    void drawingToolbarControllerApplyMask(Palette*, const ci::Image&) override
    {
        record("applyMask");
    }
    void drawingToolbarControllerApplyNewImage(Palette*, const Picture&) override
    {
        record("applyNewImage");
    }
    // The tool and the mode arrive as qint64 and are stored that way; tests read them back with
    // toInt or toLongLong.
    void drawingToolbarControllerSetTool(Palette*, qint64 tool) override
    {
        record("setTool", tool);
    }
    void drawingToolbarControllerSetMode(Palette*, qint64 mode) override
    {
        record("setMode", mode);
    }
    void resetCropProportions() override { record("resetCropProportions"); }
    void applyCropClick(QObject*) override { record("applyCrop"); }
    void lockProportionsClick(QObject*) override { record("lockProportions"); }
    void proportionsComboBoxDidChange(QObject*) override { record("proportions"); }

protected:
    // Appends one call; the value defaults to an invalid QVariant for reports that carry none.
    void record(const QString& name, const QVariant& value = {}) { calls.push_back({name, value}); }
};
