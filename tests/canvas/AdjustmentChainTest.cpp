// Order and inputs of the global and retouch chains.
#include "canvas/AdjustmentChain.h"

#include <gtest/gtest.h>

namespace {

// Reduces a stage list to its filter names, in order, so that a whole chain can be checked against
// one QStringList.
QStringList namesOf(const FilterStages& stages)
{
    QStringList names;
    for (const FilterStage& s : stages)
        names << s.filterName;
    return names;
}

} // namespace

// Default-constructed adjustments at scale 1.0 are neutral, so neither chain adds a stage.
TEST(AdjustmentChain, NeutralValuesGiveNoStage)
{
    EXPECT_TRUE(AdjustmentChain::globalStages({}, 1.0).empty());
    EXPECT_TRUE(AdjustmentChain::retouchStages({}, 1.0).empty());
}

// The stages come out in a fixed order, not the order the fields are set: SetAlpha follows the
// blur, and CINoiseReduction closes the list even though sharpen is left at its default.
TEST(AdjustmentChain, GlobalStagesRunInTheirOrder)
{
    GlobalAdjustments v;
    v.temperature = 5000;
    v.shadow = 0.2;
    v.highlight = 0.3;
    v.clarity = 0.4;
    v.exposureChanged = v.brightnessSaturationContrastChanged = v.hueChanged = true;
    v.blur = 4;
    EXPECT_EQ(namesOf(AdjustmentChain::globalStages(v, 1.0)),
              (QStringList{"CIFilterColorTemperature", "CIFilterShadows", "CIFilterHighlights",
                           "CIFilterClarity", "CIExposureAdjust", "CIColorControls", "CIHueAdjust",
                           "CIGaussianBlur", "SetAlpha", "CINoiseReduction"}));
}

// A change flag keeps its stage even when the value is neutral: exposure is left at its default,
// yet CIExposureAdjust runs with inputEV 0.
TEST(AdjustmentChain, ChangeFlagsKeepTheirStageAtNeutralValues)
{
    GlobalAdjustments v;
    v.exposureChanged = true; // exposure went to 0.5 and back to 0
    const FilterStages stages = AdjustmentChain::globalStages(v, 1.0);
    EXPECT_EQ(namesOf(stages), (QStringList{"CIExposureAdjust", "CINoiseReduction"}));
    // Index 0 is the exposure stage, as the name check on the line above shows.
    EXPECT_EQ(stages[0].inputs.value("inputEV").toFloat(), 0.0f);
}

TEST(AdjustmentChain, RadiusLikeInputsFollowTheResolution)
{
    GlobalAdjustments v;
    v.blur = 10;
    v.sharpen = 0.8;
    v.shadow = 0.5;
    // The second argument is the resolution scale; 0.5 stands for a working copy at half size.
    const FilterStages working = AdjustmentChain::globalStages(v, 1.0 / 2.0);
    const FilterStages full = AdjustmentChain::globalStages(v, 1.0);
    auto input = [](const FilterStages& s, const char* name, const char* key) {
        for (const FilterStage& stage : s) {
            if (stage.filterName == name)
                return stage.inputs.value(key).toFloat();
        }
        // -1 means the stage is missing; no expected value below matches it.
        return -1.0f;
    };
    // Blur 10 at scale 0.5 gives a radius of 10 × 0.5 = 5; at scale 1.0 it stays 10.
    EXPECT_EQ(input(working, "CIGaussianBlur", "inputRadius"), 5.0f);
    EXPECT_EQ(input(full, "CIGaussianBlur", "inputRadius"), 10.0f);
    // Sharpen is scaled the same way: 0.8 × 0.5 = 0.4, passed to CINoiseReduction as
    // inputSharpness.
    EXPECT_EQ(input(working, "CINoiseReduction", "inputSharpness"), 0.4f);
    // Shadows is not scaled by value; it receives the scale itself as inputScaleForRadius.
    EXPECT_EQ(input(working, "CIFilterShadows", "inputScaleForRadius"), 0.5f);
    EXPECT_EQ(input(full, "CIFilterShadows", "inputScaleForRadius"), 1.0f);
}

// The retouch order differs from the global one: clarity comes before highlights, a colour matrix
// and its clamp follow, sharpening uses CISharpenLuminance, and darken and lighten run last.
TEST(AdjustmentChain, RetouchStagesRunInTheirOrder)
{
    RetouchAdjustments v;
    v.tint = 1.1;
    v.shadow = 0.1;
    v.clarity = 0.2;
    v.highlight = 0.3;
    v.blue = 1.2;
    v.exposure = 0.4;
    v.contrast = 1.1;
    v.hue = 0.5;
    v.blur = 2;
    v.sharpen = 0.3;
    v.darken = 0.25;
    v.lighten = 0.6;
    const FilterStages stages = AdjustmentChain::retouchStages(v, 1.0);
    EXPECT_EQ(namesOf(stages),
              (QStringList{"CIFilterColorTemperature", "CIFilterShadows", "CIFilterClarity",
                           "CIFilterHighlights", "CIColorMatrix", "CropColorValues",
                           "CIExposureAdjust", "CIColorControls", "CIHueAdjust", "CIGaussianBlur",
                           "SetAlpha", "CISharpenLuminance", "CIDarkenBlendMode", "DodgeLighten"}));
    // Index 12 is CIDarkenBlendMode; darken 0.25 becomes the alpha of a black background colour.
    EXPECT_EQ(stages[12].backgroundColor, QVector4D(0, 0, 0, 0.25f));
}

// A red gain of 1.2 with every other value neutral gives only the matrix, with R row (1.2, 0, 0,
// 0) and an identity G row, followed by the CropColorValues clamp.
TEST(AdjustmentChain, RedGainAloneIsAMatrixAndAClamp)
{
    RetouchAdjustments v;
    v.red = 1.2;
    const FilterStages stages = AdjustmentChain::retouchStages(v, 1.0);
    // ASSERT rather than EXPECT, so stages[0] below is only read when the list has the expected
    // length.
    ASSERT_EQ(namesOf(stages), (QStringList{"CIColorMatrix", "CropColorValues"}));
    EXPECT_EQ(stages[0].inputs.value("inputRVector").value<QVector4D>(), QVector4D(1.2f, 0, 0, 0));
    EXPECT_EQ(stages[0].inputs.value("inputGVector").value<QVector4D>(), QVector4D(0, 1, 0, 0));
}
