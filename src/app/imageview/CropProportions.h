#pragma once
// The crop proportion presets of the tool palette's list: 0 free ("?:?"), 1 "1:1", 2 "2:3",
// 3 "3:2", 4 "3:4", 5 "4:3", 6 "9:16", 7 "16:9" and 8 "Image Size" (the picture's own aspect),
// and how the crop frame is reshaped when one is chosen: same area, the preset's aspect, centred
// on the picture, and never larger than the view less 5 points.
#include "platform/ui/Geometry.h"

#include <QString>

#include <optional>

namespace CropProportions {

inline constexpr int kFreePreset = 0;
inline constexpr int kImageSizePreset = 8;
inline constexpr int kPresetCount = 9;

bool isValidPreset(int preset);
// The text shown for a preset ("?:?" for the free one); empty for an unknown number.
QString presetText(int preset);
// The aspect (width, height) of a preset, given the picture's pixel size for "Image Size";
// none for the free preset or an unknown number.
std::optional<geo::Point> presetAspect(int preset, geo::Size imagePixels);

// The frame re-centred on centre and, with an aspect, reshaped to it keeping its area, then
// shrunk to fit the view less 5 points and re-centred.
geo::Rect fittedFrame(const geo::Rect& frame, geo::Point centre,
                      const std::optional<geo::Point>& aspect, geo::Size viewSize);

} // namespace CropProportions
