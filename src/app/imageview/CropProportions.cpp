// Crop proportion presets and the area-keeping fit of the crop frame to one.
#include "app/imageview/CropProportions.h"

#include <array>
#include <cmath>

namespace CropProportions {

namespace {

// Points kept free between a fitted frame and the view's edges.
constexpr double kViewInset = 5;

struct PresetRow {
    const char* text;
    double width;
    double height;
};

// Indexed by preset number. The free row (0) and the "Image Size" row (8) hold 0, 0 because
// presetAspect never reads their sides: the free preset gives none, and "Image Size" uses the
// picture's pixels.
constexpr std::array<PresetRow, kPresetCount> kPresets = {{
    {"?:?", 0, 0},
    {"1:1", 1, 1},
    {"2:3", 2, 3},
    {"3:2", 3, 2},
    {"3:4", 3, 4},
    {"4:3", 4, 3},
    {"9:16", 9, 16},
    {"16:9", 16, 9},
    {"Image Size", 0, 0},
}};

geo::Rect centredOn(geo::Point centre, geo::Size size)
{
    return {centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height};
}

// Both sides scaled so that side becomes limit, when it is longer.
void shrinkSoThat(double& side, double& other, double limit)
{
    // The negated test also stops on a zero, negative or NaN side, so there is never a division by
    // zero; a side already within limit is left as it is.
    if (side <= limit || !(side > 0))
        return;
    // Example: side 600, other 400 and limit 500 give a factor of about 0.833, so side becomes 500
    // and other about 333.3, keeping the aspect.
    const double factor = limit / side;
    side = limit;
    other *= factor;
}

} // namespace

bool isValidPreset(int preset)
{
    return preset >= 0 && preset < kPresetCount;
}

QString presetText(int preset)
{
    return isValidPreset(preset) ? QString::fromLatin1(kPresets[preset].text) : QString();
}

std::optional<geo::Point> presetAspect(int preset, geo::Size imagePixels)
{
    if (!isValidPreset(preset) || preset == kFreePreset)
        return std::nullopt;
    if (preset == kImageSizePreset)
        return geo::Point{imagePixels.width, imagePixels.height};
    return geo::Point{kPresets[preset].width, kPresets[preset].height};
}

geo::Rect fittedFrame(const geo::Rect& frame, geo::Point centre,
                      const std::optional<geo::Point>& aspect, geo::Size viewSize)
{
    geo::Size size = frame.size;
    const bool usableAspect = aspect && aspect->x > 0 && aspect->y > 0;
    if (usableAspect && size.width > 0 && size.height > 0) {
        // Height is sqrt(area / ratio) and width is area / height, so the area stays the same and
        // width / height equals the ratio. Example: 400x100 (area 40000) at 1:1 gives 200x200.
        const double ratio = aspect->x / aspect->y;
        const double area = size.width * size.height;
        size.height = std::sqrt(area / ratio);
        size.width = area / size.height;
    }
    // Height is limited first, then width. The second shrink only lowers the height further, so it
    // cannot undo the first.
    shrinkSoThat(size.height, size.width, viewSize.height - kViewInset);
    shrinkSoThat(size.width, size.height, viewSize.width - kViewInset);
    return centredOn(centre, size);
}

} // namespace CropProportions
