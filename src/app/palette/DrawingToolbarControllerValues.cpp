// The palette's sliders. Brush values depend on the tab and the tool: the marking brush has a
// size only (softness 0, opacity 1), the clone stamp and the retouch brush have all three, and the
// adjust tab has no brush (size 10). The thirty adjustment and retouch values each have a field
// and a slider; every setter makes one undo step unless a slider gesture is going on, so a drag
// is one step holding the value from before it. Resets are one step each; the retouch tab's Reset
// and Apply are enabled while its values differ from the retouch defaults and the mask has marks.
#include "app/palette/DrawingToolbarController.h"

#include "app/palette/PaletteValueMapping.h"
#include "kit/TLButton.h"
#include "kit/TLSlider.h"

#include <algorithm>

namespace {

// The brush values of the adjust tab, which has no brush.
constexpr double kNoBrushSize = 10.0;
constexpr double kNoBrushSoftness = 0.0;
constexpr double kNoBrushOpacity = 1.0;
// The retouch exposure given on entering the retouch tab.
constexpr double kRetouchEntryExposure = 0.25;

} // namespace

// Brush.

DrawingToolbarController::BrushSliders DrawingToolbarController::currentBrushSliders() const
{
    if (selectedModeIndex_ == RetouchTab)
        return {brushSizeRetouchSlider_, softnessRetouchSlider_, opacityRetouchSlider_};
    if (selectedModeIndex_ != EraseTab)
        return {};
    if (cloneButton_ && cloneButton_->state() == 1)
        return {brushSizeCloneSlider_, softnessCloneSlider_, opacityCloneSlider_};
    return {brushSizeSlider_, nullptr, nullptr};
}

TLSlider* DrawingToolbarController::currentBrushSlider() const
{
    return currentBrushSliders().size;
}

double DrawingToolbarController::currentBrushSize() const
{
    const TLSlider* slider = currentBrushSliders().size;
    return slider ? validateValueForSlider(*slider) : kNoBrushSize;
}

double DrawingToolbarController::currentSoftness() const
{
    const TLSlider* slider = currentBrushSliders().softness;
    return slider ? validateValueForSlider(*slider) : kNoBrushSoftness;
}

double DrawingToolbarController::currentOpacity() const
{
    const TLSlider* slider = currentBrushSliders().opacity;
    return slider ? validateValueForSlider(*slider) : kNoBrushOpacity;
}

void DrawingToolbarController::validateAllBrushes()
{
    send(&Delegate::drawingToolbarControllerBrushSizeDidChange, this, currentBrushSize());
    send(&Delegate::drawingToolbarControllerSoftnessDidChange, this, currentSoftness());
    send(&Delegate::drawingToolbarControllerOpacityDidChange, this, currentOpacity());
}

void DrawingToolbarController::brushSliderValueChanged(TLSlider* sender)
{
    send(&Delegate::drawingToolbarControllerBrushSizeDidChange, this, currentBrushSize());
    showBrushCursor(sender);
}

void DrawingToolbarController::softnessSliderValueChanged(TLSlider* sender)
{
    send(&Delegate::drawingToolbarControllerSoftnessDidChange, this, currentSoftness());
    showBrushCursor(sender);
}

void DrawingToolbarController::opacitySliderValueChanged(TLSlider* sender)
{
    send(&Delegate::drawingToolbarControllerOpacityDidChange, this, currentOpacity());
    if (sender != opacityRetouchSlider_)
        showBrushCursor(sender);
}

// While a brush slider is dragged, the brush itself is shown over it as the cursor.
void DrawingToolbarController::showBrushCursor(TLSlider* sender)
{
    Delegate* target = delegate_.get();
    if (sender && target && sender->isChangingContinue())
        sender->setSelectionCursor(target->brushCursorForDrawingToolbarController(this));
}

void DrawingToolbarController::setBrushSize(double size)
{
    TLSlider* slider = view_ ? currentBrushSlider() : nullptr;
    if (!slider || size < slider->minValue() || size > slider->maxValue())
        return;
    slider->setDoubleValue(size);
    send(&Delegate::drawingToolbarControllerBrushSizeDidChange, this, currentBrushSize());
}

double DrawingToolbarController::validateValueForSlider(const TLSlider& slider)
{
    const double value = slider.doubleValue();
    if (!slider.isShowNegativeValue())
        return value;
    return std::clamp(value, slider.minValue(), slider.maxValue());
}

// Adjustment and retouch values.

TLSlider* DrawingToolbarController::valueSlider(PaletteValue which) const
{
    return valueSliders_[std::size_t(PaletteValueSpec::index(which))];
}

void DrawingToolbarController::storeValue(PaletteValue which, double value)
{
    values_[std::size_t(PaletteValueSpec::index(which))] = value;
}

void DrawingToolbarController::valueSliderChanged(PaletteValue which)
{
    const TLSlider* slider = valueSlider(which);
    if (!slider)
        return;
    const double position = validateValueForSlider(*slider);
    const bool contrast =
        PaletteValueSpec::of(which).mapping == PaletteValueSpec::Mapping::Contrast;
    setValue(which, contrast ? PaletteValueMapping::contrastFromSlider(position) : position);
}

void DrawingToolbarController::setValue(PaletteValue which, double newValue)
{
    TLSlider* slider = valueSlider(which);
    const bool gestureGoesOn = slider && slider->isChangingContinue();
    if (!gestureGoesOn || isUndoingOrRedoing())
        registerUndo([this, which, previous = value(which)] { setValue(which, previous); });
    send(&Delegate::validateUndoRedoButtonsState);
    storeValue(which, newValue);
    if (slider) {
        const bool contrast =
            PaletteValueSpec::of(which).mapping == PaletteValueSpec::Mapping::Contrast;
        slider->setDoubleValue(contrast ? PaletteValueMapping::sliderFromContrast(newValue)
                                        : newValue);
    }
    tellDelegateValue(which);
    valueChangedAfterSetting(which);
}

void DrawingToolbarController::tellDelegateValue(PaletteValue which)
{
    const PaletteValueSpec& spec = PaletteValueSpec::of(which);
    const bool kelvin = spec.mapping == PaletteValueSpec::Mapping::Kelvin;
    send(spec.message, this,
         kelvin ? PaletteValueMapping::kelvinFromTemperature(value(which)) : value(which));
}

void DrawingToolbarController::valueChangedAfterSetting(PaletteValue which)
{
    if (PaletteValueSpec::of(which).retouch)
        validateRetouchApplyButtons();
    else if (resetButton_)
        resetButton_->setEnabled(true);
}

// Tabs' resets, the retouch Apply and change detection.

void DrawingToolbarController::resetButtonClick()
{
    if (!view_)
        return;
    beginUndoGroup();
    for (PaletteValue which : PaletteValueSpec::adjustResetOrder())
        setValue(which, PaletteValueSpec::of(which).stored);
    resetButton_->setEnabled(false);
    endUndoGroup();
}

void DrawingToolbarController::resetButtonRetouchClick()
{
    beginUndoGroup();
    post(kRetouchApplyButtonsReseted);
    for (PaletteValue which : PaletteValueSpec::retouchResetOrder())
        setValue(which, retouchDefaults_.value(
                            QString::fromLatin1(PaletteValueSpec::of(which).fieldName)));
    setEnabledStateForRetouchApplyButtons(false);
    endUndoGroup();
}

void DrawingToolbarController::applyRetouchButtonClick()
{
    send(&Delegate::applyRetouchClickDrawingToolbarController, this);
    resetButtonRetouchClick();
    post(kRetouchApplyButtonsReseted);
    setEnabledStateForRetouchApplyButtons(false);
}

void DrawingToolbarController::setEnabledStateForRetouchApplyButtons(bool enabled)
{
    resetButton2_->setEnabled(enabled);
    applyRetouchButton_->setEnabled(enabled);
}

bool DrawingToolbarController::isHaveRetouchSliderChanges() const
{
    const QMap<QString, float>& defaults = retouchDefaults_.values();
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        const std::optional<PaletteValue> which = PaletteValueSpec::named(it.key());
        if (which && float(value(*which)) != it.value())
            return true;
    }
    return false;
}

void DrawingToolbarController::validateRetouchApplyButtons()
{
    setEnabledStateForRetouchApplyButtons(isHaveRetouchSliderChanges() && !delegateIsMaskCleared());
}

void DrawingToolbarController::validateRetouchValues()
{
    valueSlider(PaletteValue::ExposureBackground)->setDoubleValue(kRetouchEntryExposure);
    storeValue(PaletteValue::ExposureBackground, kRetouchEntryExposure);
    tellDelegateValue(PaletteValue::ExposureBackground);
}
