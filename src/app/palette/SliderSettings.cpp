// Applying a slider's settings.
#include "app/palette/SliderSettings.h"

#include "kit/TLSlider.h"

void SliderSettings::applyTo(TLSlider& slider) const
{
    if (showRealValue)
        slider.setShowRealValue(*showRealValue);
    if (showNegativeValue)
        slider.setShowNegativeValue(*showNegativeValue);
    // The range goes after the flags, whose change can reset it, and before the start and default
    // values are set.
    slider.setMinValue(minimum);
    slider.setMaxValue(maximum);
    slider.setDefaultValue(defaultValue);
    slider.setDoubleValue(start);
}
