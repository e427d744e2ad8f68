// Crop proportion presets fitted to the frame of a 3000 x 2000 picture shown at 0.3.
#include "app/imageview/CropProportions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace CropProportions;

TEST(CropProportions, PresetsHaveTheirTextsAndAspects)
{
    const char* texts[] = {"?:?", "1:1", "2:3", "3:2", "3:4", "4:3", "9:16", "16:9", "Image Size"};
    for (int preset = 0; preset < kPresetCount; ++preset)
        EXPECT_EQ(presetText(preset), QString::fromLatin1(texts[preset]));
    EXPECT_FALSE(presetAspect(kFreePreset, {3000, 2000}));
    EXPECT_EQ(*presetAspect(6, {3000, 2000}), (geo::Point{9, 16}));
    EXPECT_EQ(*presetAspect(kImageSizePreset, {3000, 2000}), (geo::Point{3000, 2000}));
    EXPECT_FALSE(isValidPreset(9));
    EXPECT_TRUE(presetText(-1).isEmpty());
}

TEST(CropProportions, PresetsKeepTheAreaAndTheCentreWithinTheView)
{
    const geo::Size view{1000, 700};
    const geo::Rect picture(50, 50, 900, 600); // 3000 x 2000 at 0.3
    const geo::Rect offCentre(100, 80, 900, 600);
    for (int preset = 1; preset < kPresetCount; ++preset) {
        const geo::Point aspect = *presetAspect(preset, {3000, 2000});
        const geo::Rect f = fittedFrame(offCentre, picture.center(), aspect, view);
        SCOPED_TRACE(presetText(preset).toStdString());
        EXPECT_NEAR(f.size.width / f.size.height, aspect.x / aspect.y, 1e-9);
        EXPECT_NEAR(f.midX(), 500, 1e-9);
        EXPECT_NEAR(f.midY(), 350, 1e-9);
        EXPECT_LE(f.size.height, view.height - 5 + 1e-9);
        EXPECT_LE(f.size.width, view.width - 5 + 1e-9);
        const bool capped =
            f.size.height >= view.height - 5 - 1e-9 || f.size.width >= view.width - 5 - 1e-9;
        if (!capped) {
            EXPECT_NEAR(f.size.width * f.size.height, 900.0 * 600.0, 1e-6);
        }
    }
    // The picture's own aspect gives back the same frame, centred on the picture.
    EXPECT_EQ(fittedFrame(offCentre, picture.center(), geo::Point{3000, 2000}, view), picture);
    // 2:3 of that area is taller than the view: shrunk to 695 points high.
    const geo::Rect tall = fittedFrame(picture, picture.center(), geo::Point{2, 3}, view);
    EXPECT_NEAR(tall.size.height, 695, 1e-9);
    EXPECT_NEAR(tall.size.width, 695.0 * 2 / 3, 1e-9);
}

TEST(CropProportions, FreePresetOnlyRecentres)
{
    const geo::Rect f = fittedFrame({0, 0, 200, 100}, {500, 400}, std::nullopt, {1000, 700});
    EXPECT_EQ(f, geo::Rect(400, 350, 200, 100));
    // A frame with no area stays without one.
    EXPECT_EQ(fittedFrame({0, 0, 0, 0}, {10, 10}, geo::Point{1, 1}, {1000, 700}),
              geo::Rect(10, 10, 0, 0));
}

} // namespace
