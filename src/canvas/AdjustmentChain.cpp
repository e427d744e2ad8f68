// The two adjustment chains as stage lists. Values go to the filters in single precision.
#include "canvas/AdjustmentChain.h"

#include <QVector4D>

#include <initializer_list>

namespace {

// Neutral colour temperature in kelvin.
constexpr double kNeutralTemperature = 6500;

// Every scalar input is wrapped as a float QVariant, so a double such as 0.1 reaches the filter as
// its nearest float.
QVariant number(double value)
{
    return QVariant(float(value));
}

FilterStage temperatureStage(double temperature, double tint)
{
    // The source neutral is fixed at 6500 K and the target is the chosen temperature, so the stage
    // measures a shift away from neutral. Tint is passed unchanged.
    return {"CIFilterColorTemperature",
            {{"inputNeutral", number(kNeutralTemperature)},
             {"inputTargetNeutral", number(temperature)},
             {"tintValue", number(tint)}},
            {}};
}

// Shadows, highlights and clarity share their inputs.
FilterStage toneStage(const QString& filterName, double amount, double radiusScale)
{
    // Shadows, highlights and clarity get the same two inputs: radiusScale and their own amount.
    return {filterName,
            {{"inputScaleForRadius", number(radiusScale)}, {"inputAmount", number(amount)}},
            {}};
}

FilterStage exposureStage(double exposure)
{
    // Exposure is given in EV and is never multiplied by radiusScale.
    return {"CIExposureAdjust", {{"inputEV", number(exposure)}}, {}};
}

FilterStage colorControlsStage(double brightness, double saturation, double contrast)
{
    return {"CIColorControls",
            {{"inputBrightness", number(brightness)},
             {"inputSaturation", number(saturation)},
             {"inputContrast", number(contrast)}},
            {}};
}

FilterStage hueStage(double angle)
{
    // The hue angle is passed unchanged.
    return {"CIHueAdjust", {{"inputAngle", number(angle)}}, {}};
}

// A blur leaves a transparent edge; making it opaque again keeps the picture's border.
void appendBlur(FilterStages& stages, double radius, double radiusScale)
{
    // The blur radius is scaled: a blur of 4 at radiusScale 2 becomes an input radius of 8.
    stages.push_back({"CIGaussianBlur", {{"inputRadius", number(radius * radiusScale)}}, {}});
    // A SetAlpha stage with parameter 1 always follows the blur.
    stages.push_back({"SetAlpha", {{"inputParam1", number(1.0)}}, {}});
}

// Colour temperature, then the tonal filters in the order given (only those with an amount).
struct Tone {
    const char* filterName;
    double amount;
};
void appendTemperatureAndTones(FilterStages& stages, double temperature, double tint,
                               std::initializer_list<Tone> tones, double radiusScale)
{
    // The comparison is exact. At 6500 K a tint of 1.2 still adds the stage, and only 6500 K with
    // tint 1 leaves it out.
    if (temperature != kNeutralTemperature || tint != 1)
        stages.push_back(temperatureStage(temperature, tint));
    for (const Tone& tone : tones) {
        // A tone with an amount of exactly 0 adds no stage, so the order of the list only matters
        // among the tones that are set.
        if (tone.amount != 0)
            stages.push_back(toneStage(tone.filterName, tone.amount, radiusScale));
    }
}

void appendChannelGains(FilterStages& stages, double red, double green, double blue)
{
    // The matrix is diagonal. Each colour channel is multiplied by its own gain, alpha is kept and
    // the bias is zero. For example, red 1.2 scales the red channel by 1.2.
    stages.push_back({"CIColorMatrix",
                      {{"inputRVector", QVector4D(float(red), 0, 0, 0)},
                       {"inputGVector", QVector4D(0, float(green), 0, 0)},
                       {"inputBVector", QVector4D(0, 0, float(blue), 0)},
                       {"inputAVector", QVector4D(0, 0, 0, 1)},
                       {"inputBiasVector", QVector4D(0, 0, 0, 0)}},
                      {}});
    // A CropColorValues stage with no inputs always follows the gains.
    stages.push_back({"CropColorValues", {}, {}});
}

} // namespace

namespace AdjustmentChain {

// The global order is temperature, then shadows, highlights and clarity, then exposure, colour
// controls, hue and blur, and noise reduction last.
FilterStages globalStages(const GlobalAdjustments& v, double radiusScale)
{
    FilterStages stages;
    appendTemperatureAndTones(stages, v.temperature, v.tint,
                              {{"CIFilterShadows", v.shadow},
                               {"CIFilterHighlights", v.highlight},
                               {"CIFilterClarity", v.clarity}},
                              radiusScale);
    // Exposure, colour controls and hue depend on their sticky flags, not on their values. An
    // exposure moved and then set back to 0 still adds a stage that passes 0 EV.
    if (v.exposureChanged)
        stages.push_back(exposureStage(v.exposure));
    if (v.brightnessSaturationContrastChanged)
        stages.push_back(colorControlsStage(v.brightness, v.saturation, v.contrast));
    if (v.hueChanged)
        stages.push_back(hueStage(v.hue));
    if (v.blur != 0)
        appendBlur(stages, v.blur, radiusScale);
    // Noise reduction is added whenever any earlier stage exists, so a non-empty global chain
    // always ends with it. For example, setting only hueChanged yields hue followed by noise
    // reduction with both inputs at 0.
    if (v.noise != 0 || v.sharpen != 0 || !stages.empty()) {
        stages.push_back({"CINoiseReduction",
                          {{"inputNoiseLevel", number(v.noise * radiusScale)},
                           {"inputSharpness", number(v.sharpen * radiusScale)}},
                          {}});
    }
    return stages;
}

// The retouch chain has no flags. Each value is compared with its neutral, so a value moved back
// to neutral drops its stage again.
FilterStages retouchStages(const RetouchAdjustments& v, double radiusScale)
{
    FilterStages stages;
    // Here highlights come after clarity.
    appendTemperatureAndTones(stages, v.temperature, v.tint,
                              {{"CIFilterShadows", v.shadow},
                               {"CIFilterClarity", v.clarity},
                               {"CIFilterHighlights", v.highlight}},
                              radiusScale);
    // The gains stage is added when any one channel differs from 1. The other channels then pass 1
    // as their gain.
    if (v.red != 1 || v.green != 1 || v.blue != 1)
        appendChannelGains(stages, v.red, v.green, v.blue);
    if (v.exposure != 0)
        stages.push_back(exposureStage(v.exposure));
    if (v.brightness != 0 || v.saturation != 1 || v.contrast != 1)
        stages.push_back(colorControlsStage(v.brightness, v.saturation, v.contrast));
    if (v.hue != 0)
        stages.push_back(hueStage(v.hue));
    if (v.blur != 0)
        appendBlur(stages, v.blur, radiusScale);
    // Retouch sharpening uses a luminance sharpen with a scaled sharpness. The noise reduction
    // stage of the global chain is never used here.
    if (v.sharpen != 0)
        stages.push_back(
            {"CISharpenLuminance", {{"inputSharpness", number(v.sharpen * radiusScale)}}, {}});
    if (v.darken != 0)
        stages.push_back({"CIDarkenBlendMode", {}, QVector4D(0, 0, 0, float(v.darken))});
    if (v.lighten != 0)
        stages.push_back({"DodgeLighten", {{"inputParam1", number(v.lighten)}}, {}});
    return stages;
}

} // namespace AdjustmentChain
