// The palette's value conversions (see the header).
#include "app/palette/PaletteValueMapping.h"

namespace PaletteValueMapping {

namespace {
// The contrast slider's middle, where the factor is 1.
constexpr double kContrastSliderMiddle = 4.0;
// Neutral colour temperature, and kelvin per slider unit below and above it.
constexpr double kNeutralKelvin = 6500.0;
constexpr double kWarmKelvinBase = 2000.0;
constexpr double kKelvinPerUnitBelow = 4500.0;
constexpr double kKelvinPerUnitAbove = 13500.0;
} // namespace

double contrastFromSlider(double sliderValue)
{
    if (sliderValue <= kContrastSliderMiddle)
        return sliderValue * 0.25;
    return sliderValue - 3.0;
}

double sliderFromContrast(double contrast)
{
    if (contrast >= 1.0)
        return contrast + 3.0;
    return contrast * 4.0;
}

double kelvinFromTemperature(double temperature)
{
    if (temperature < 1.0)
        return temperature * kKelvinPerUnitBelow + kWarmKelvinBase;
    if (temperature > 1.0)
        return (temperature - 1.0) * kKelvinPerUnitAbove + kNeutralKelvin;
    return kNeutralKelvin;
}

double qualityValueForTag(long tag)
{
    // Computed in single precision, as the canvas has always received it.
    float quality = 0.0f;
    if (tag == 2)
        quality = 1.0f;
    else if (tag == 1)
        quality = 0.5f;
    return quality;
}

QString methodKey(const QString& methodName, long precisionTag)
{
    if (methodName.isEmpty())
        return {};
    if (precisionTag >= 0 && precisionTag <= 2)
        return methodName + QString::number(precisionTag);
    return methodName;
}

} // namespace PaletteValueMapping
