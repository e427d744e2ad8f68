#pragma once
// The palette's thirty adjustment values as one table: the thirteen global adjustments of the
// adjust tab and the seventeen retouch adjustments of the painted area. Each row holds the
// value's field name (the key under which the retouch defaults resource lists it, misspellings
// included), the object name and title of its slider, the slider's settings, the value the field
// holds at load, how the slider's position maps to the value, and the delegate member that hears of
// it.
#include "app/palette/DrawingToolbarControllerDelegate.h"
#include "app/palette/SliderSettings.h"

#include <QString>

#include <array>
#include <optional>

enum class PaletteValue {
    Exposure,
    Brightness,
    Saturation,
    Contrast,
    Hue,
    Blur,
    Temperature,
    Tint,
    Highlight,
    Clarity,
    Sharpen,
    Noise,
    Shadow,
    BrightnessBackground,
    SaturationBackground,
    HueBackground,
    ClarityBackground,
    ContrastBackground,
    BlurBackground,
    SharpenBackground,
    LightenBackground,
    DarkenBackground,
    ExposureBackground,
    ShadowBackground,
    TemperatureBackground,
    TintBackground,
    HighlightBackground,
    RedBackground,
    GreenBackground,
    BlueBackground,
};

struct PaletteValueSpec {
    static constexpr int kCount = 30;

    // How a slider position becomes the value the canvas takes.
    enum class Mapping {
        None,
        Contrast, // slider 3.5 to 4.5, field and delegate a factor around 1
        Kelvin,   // field keeps the slider value, the delegate hears kelvin
    };
    using Message = void (DrawingToolbarControllerDelegate::*)(DrawingToolbarController*, double);

    PaletteValue value;
    const char* fieldName;
    const char* sliderName;
    const char* titleKey;
    SliderSettings slider;
    double stored;
    bool retouch;
    Mapping mapping;
    Message message;

    static const PaletteValueSpec& of(PaletteValue value);
    static const std::array<PaletteValueSpec, kCount>& all();
    static std::optional<PaletteValue> named(const QString& fieldName);
    static int index(PaletteValue value) { return static_cast<int>(value); }

    // The order in which a reset of the adjust tab sets the global values.
    static const std::array<PaletteValue, 13>& adjustResetOrder();
    // The order in which a reset of the retouch tab sets the retouch values.
    static const std::array<PaletteValue, 17>& retouchResetOrder();
};
