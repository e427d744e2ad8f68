// The table of the thirty adjustment values. Ranges, start and default values are those of the
// sliders; "stored" is the field's value at load (the contrast field holds the factor, 1, while
// its slider starts at 4).
#include "app/palette/PaletteValueTable.h"

#include <algorithm>

namespace {

using D = DrawingToolbarControllerDelegate;
using M = PaletteValueSpec::Mapping;
using V = PaletteValue;
// kKeep is an empty optional, distinct from kOn and kOff, for a flag that a row leaves unset.
constexpr std::optional<bool> kKeep;
constexpr std::optional<bool> kOn = true;
constexpr std::optional<bool> kOff = false;

SliderSettings range(double minimum, double maximum, double start, double defaultValue,
                     std::optional<bool> signedFlag = kKeep, std::optional<bool> realFlag = kKeep)
{
    // The argument order is signed then real, but SliderSettings takes real before signed. For
    // example, range(0, 14, 0, 0, kOff, kOn) on BlurBackground gives signed off and real on.
    return SliderSettings{minimum, maximum, start, defaultValue, realFlag, signedFlag};
}

const std::array<PaletteValueSpec, PaletteValueSpec::kCount>& table()
{
    // Each row holds the value, field name, slider name, title key, range, stored value, a flag
    // (true on every Background row), mapping, and the delegate's report method. The two contrast
    // rows map through Contrast and the two temperature rows through Kelvin. Rows must follow
    // index(value) order, because of() reads by position. The static is built once on first call.
    static const std::array<PaletteValueSpec, PaletteValueSpec::kCount> rows = {{
        {V::Exposure, "_exposure", "exposureSlider", "Exposure", range(-0.66, 0.66, 0, 0), 0, false,
         M::None, &D::drawingToolbarControllerExposureDidChange},
        {V::Brightness, "_brightness", "brightnessSlider", "Brightness", range(-0.25, 0.25, 0, 0),
         0, false, M::None, &D::drawingToolbarControllerBrightnessDidChange},
        {V::Saturation, "_saturation", "saturationSlider", "Saturation", range(0, 2, 1, 1), 1,
         false, M::None, &D::drawingToolbarControllerSaturationDidChange},
        {V::Contrast, "_constrast", "contrastSlider", "Contrast", range(3.5, 4.5, 4, 4), 1, false,
         M::Contrast, &D::drawingToolbarControllerContrastDidChange},
        {V::Hue, "_hue", "hueSlider", "Hue", range(-3.14, 3.14, 0, 0), 0, false, M::None,
         &D::drawingToolbarControllerHueDidChange},
        {V::Blur, "_blur", "blurSlider", "Blur", range(0, 14, 0, 0), 0, false, M::None,
         &D::drawingToolbarControllerBlurDidChange},
        {V::Temperature, "_temperature", "temperatureSlider", "Temperature",
         range(0.6, 1.4, 1, 1, kOn), 1, false, M::Kelvin,
         &D::drawingToolbarControllerTemperatureDidChange},
        {V::Tint, "_tint", "tintSlider", "Tint", range(0.8, 1.2, 1, 1, kOn), 1, false, M::None,
         &D::drawingToolbarControllerTintDidChange},
        {V::Highlight, "_highlight", "highlightSlider", "Highlights", range(0, 0.3, 0, 0, kOff), 0,
         false, M::None, &D::drawingToolbarControllerHighlightDidChange},
        {V::Clarity, "_clarity", "claritySlider", "Clarity", range(0, 1, 0, 0, kOff), 0, false,
         M::None, &D::drawingToolbarControllerClarityDidChange},
        {V::Sharpen, "_sharpen", "sharpenSlider", "Sharpen", range(0, 2, 0, 0, kOff), 0, false,
         M::None, &D::drawingToolbarControllerSharpenDidChange},
        {V::Noise, "_noise", "noiseSlider", "Denoise", range(0, 0.1, 0, 0, kOff), 0, false, M::None,
         &D::drawingToolbarControllerNoiseDidChange},
        {V::Shadow, "_shadow", "shadowSlider", "Shadows", range(0, 0.75, 0, 0, kOff), 0, false,
         M::None, &D::drawingToolbarControllerShadowDidChange},
        {V::BrightnessBackground, "_brightnessBackground", "brightnessBackgroundSlider",
         "Brightness", range(-0.04, 0.04, 0, 0), 0, true, M::None,
         &D::drawingToolbarControllerBrightnessBackgroundDidChange},
        {V::SaturationBackground, "_saturationBackground", "saturationBackgroundSlider",
         "Saturation", range(0, 2, 1, 1), 1, true, M::None,
         &D::drawingToolbarControllerSaturationBackgroundDidChange},
        {V::HueBackground, "_hueBackground", "hueBackgroundSlider", "Hue", range(-3.14, 3.14, 0, 0),
         0, true, M::None, &D::drawingToolbarControllerHueBackgroundDidChange},
        {V::ClarityBackground, "_clarityBackground", "clarityBackgroundSlider", "Clarity",
         range(0, 1, 0, 0, kOff), 0, true, M::None,
         &D::drawingToolbarControllerClarityBackgroundDidChange},
        {V::ContrastBackground, "_constrastBackground", "contrastBackgroundSlider", "Contrast",
         range(3.5, 4.5, 4, 4), 1, true, M::Contrast,
         &D::drawingToolbarControllerContrastBackgroundDidChange},
        {V::BlurBackground, "_blurBackground", "blurBackgroundSlider", "Blur",
         range(0, 14, 0, 0, kOff, kOn), 0, true, M::None,
         &D::drawingToolbarControllerBlurBackgroundDidChange},
        {V::SharpenBackground, "_sharpenBackground", "sharpenBackgroundSlider", "Sharpen",
         range(0, 2, 0, 0, kOff), 0, true, M::None,
         &D::drawingToolbarControllerSharpenBackgroundDidChange},
        {V::LightenBackground, "_lightenBackground", "lightenBackgroundSlider", "Lighten",
         range(0, 0.3, 0, 0, kOff), 0, true, M::None,
         &D::drawingToolbarControllerLightenBackgroundDidChange},
        {V::DarkenBackground, "_darkenBackground", "darkenBackgroundSlider", "Darken",
         range(0, 0.7, 0, 0, kOff), 0, true, M::None,
         &D::drawingToolbarControllerDarkenBackgroundDidChange},
        // Starts at 0.25 although a double click returns it to 0.
        {V::ExposureBackground, "_exposureBackground", "exposureBackgroundSlider", "Exposure",
         range(-0.66, 0.66, 0.25, 0), 0.25, true, M::None,
         &D::drawingToolbarControllerExposureBackgroundDidChange},
        {V::ShadowBackground, "_shadowBackgroud", "shadowBackgroundSlider", "Shadows",
         range(0, 0.75, 0, 0, kOff), 0, true, M::None,
         &D::drawingToolbarControllerShadowBackgroundDidChange},
        {V::TemperatureBackground, "_temperatureBackground", "temperatureBackgroundSlider",
         "Temperature", range(0.6, 1.4, 1, 1, kOn), 1, true, M::Kelvin,
         &D::drawingToolbarControllerTemperatureBackgroundDidChange},
        {V::TintBackground, "_tintBackground", "tintBackgroundSlider", "Tint",
         range(0.8, 1.2, 1, 1, kOn), 1, true, M::None,
         &D::drawingToolbarControllerTintBackgroundDidChange},
        {V::HighlightBackground, "_highlightBackground", "highlightBackgroundSlider", "Highlights",
         range(0, 0.3, 0, 0, kOff), 0, true, M::None,
         &D::drawingToolbarControllerHighlightBackgroundDidChange},
        {V::RedBackground, "_redBackground", "redBackgroundSlider", "Red", range(0, 2, 1, 1, kOn),
         1, true, M::None, &D::drawingToolbarControllerRedBackgroundDidChange},
        {V::GreenBackground, "_greenBackground", "greenBackgroundSlider", "Green",
         range(0, 2, 1, 1, kOn), 1, true, M::None,
         &D::drawingToolbarControllerGreenBackgroundDidChange},
        {V::BlueBackground, "_blueBackground", "blueBackgroundSlider", "Blue",
         range(0, 2, 1, 1, kOn), 1, true, M::None,
         &D::drawingToolbarControllerBlueBackgroundDidChange},
    }};
    return rows;
}

} // namespace

const std::array<PaletteValueSpec, PaletteValueSpec::kCount>& PaletteValueSpec::all()
{
    return table();
}

const PaletteValueSpec& PaletteValueSpec::of(PaletteValue value)
{
    // The lookup is by position alone, so a row out of index order would return another value's
    // spec.
    return table()[std::size_t(index(value))];
}

std::optional<PaletteValue> PaletteValueSpec::named(const QString& fieldName)
{
    const auto& rows = table();
    // This is a linear search with exact comparison, so the first row whose field name matches
    // wins. Field names must be given exactly as the table spells them, "_constrast" and
    // "_shadowBackgroud" included.
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const PaletteValueSpec& row) {
        return fieldName == row.fieldName;
    });
    // An unknown name gives nullopt rather than a row.
    if (found == rows.end())
        return std::nullopt;
    return found->value;
}

const std::array<PaletteValue, 13>& PaletteValueSpec::adjustResetOrder()
{
    // Each of the 13 rows without the Background flag appears once, but not in table order: Tint
    // comes last here, though it follows Temperature in the table.
    static const std::array<PaletteValue, 13> order = {
        V::Exposure,  V::Brightness, V::Saturation, V::Contrast, V::Hue,    V::Blur, V::Temperature,
        V::Highlight, V::Clarity,    V::Sharpen,    V::Noise,    V::Shadow, V::Tint,
    };
    return order;
}

const std::array<PaletteValue, 17>& PaletteValueSpec::retouchResetOrder()
{
    // Each of the 17 Background rows appears once, so this list and the adjust list together cover
    // all 30 rows exactly once.
    static const std::array<PaletteValue, 17> order = {
        V::BrightnessBackground,  V::SaturationBackground, V::ContrastBackground,
        V::SharpenBackground,     V::BlurBackground,       V::LightenBackground,
        V::DarkenBackground,      V::ExposureBackground,   V::ShadowBackground,
        V::TemperatureBackground, V::HighlightBackground,  V::RedBackground,
        V::GreenBackground,       V::BlueBackground,       V::ClarityBackground,
        V::HueBackground,         V::TintBackground,
    };
    return order;
}
