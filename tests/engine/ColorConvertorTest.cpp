// Tests of the RGB <-> L*a*b* conversion of engine images.
#include "engine/filters/ColorConvertor.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace {

// A one-pixel-high image, one pixel per colour from left to right; only the colour channels are
// set.
MaskedImagePtr imageOfColours(const std::vector<std::array<float, 3>>& colours)
{
    MaskedImagePtr image(new MaskedImage(static_cast<int>(colours.size()), 1));
    for (std::size_t i = 0; i < colours.size(); ++i) {
        MaskedImage::pixel_t& p = image->pixel(static_cast<int>(i), 0);
        p.red = colours[i][0];
        p.green = colours[i][1];
        p.blue = colours[i][2];
    }
    return image;
}

} // namespace

TEST(ColorConvertor, KnownColoursInLabWithTheShiftedAxes)
{
    struct Case {
        std::array<float, 3> rgb;
        std::array<float, 3> lab; // L, a + 100, b + 100
    };
    // White has b = -5.76 because the Z reference is 100 rather than 108.883.
    const Case cases[] = {
        {{0, 0, 0}, {0, 100, 100}},
        {{255, 255, 255}, {100, 100.0f, 94.24f}},
        {{128, 128, 128}, {53.59f, 100.0f, 96.54f}},
    };
    // Black maps to L 0 with a and b at 0, which read as 100 after the shift; each channel must
    // lie within 0.02.
    for (const Case& c : cases) {
        MaskedImagePtr image = imageOfColours({c.rgb});
        ColorConvertor(image).RGB_to_CIELab();
        const MaskedImage::pixel_t& p = image->pixel(0, 0);
        EXPECT_NEAR(p.red, c.lab[0], 0.02f) << c.rgb[0];
        EXPECT_NEAR(p.green, c.lab[1], 0.02f) << c.rgb[0];
        EXPECT_NEAR(p.blue, c.lab[2], 0.02f) << c.rgb[0];
    }
}

TEST(ColorConvertor, RoundTripReturnsTheColoursWithinRounding)
{
    // Steps of 17 give 16 values from 0 to 255 and steps of 51 give 6, so 16 x 16 x 6 = 1536
    // colours are checked.
    std::vector<std::array<float, 3>> colours;
    for (int r = 0; r <= 255; r += 17)
        for (int g = 0; g <= 255; g += 17)
            for (int b = 0; b <= 255; b += 51)
                colours.push_back({float(r), float(g), float(b)});
    MaskedImagePtr image = imageOfColours(colours);
    ColorConvertor convertor(image);
    convertor.RGB_to_CIELab();
    // Back in RGB, each channel must be within 0.5 of where it started, that is, within rounding.
    convertor.CIELab_to_RGB();
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const MaskedImage::pixel_t& p = image->pixel(static_cast<int>(i), 0);
        EXPECT_NEAR(p.red, colours[i][0], 0.5f) << i;
        EXPECT_NEAR(p.green, colours[i][1], 0.5f) << i;
        EXPECT_NEAR(p.blue, colours[i][2], 0.5f) << i;
    }
}

TEST(ColorConvertor, RefusesANullImage)
{
    // A null image is refused by the constructor, before any conversion is tried.
    EXPECT_THROW(ColorConvertor{MaskedImagePtr()}, std::invalid_argument);
}
