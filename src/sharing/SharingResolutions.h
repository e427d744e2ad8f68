#pragma once
// The output sizes the sharing pane offers for a photo: its own size first, then each of 1600,
// 1280, 1024, 800 and 640 on the long side that is smaller than the photo's long side, the short
// side in proportion (not rounded). A landscape photo takes the limit as its width, a portrait or
// square one as its height. Sizes are in pixels.
#include "platform/ui/Geometry.h"

#include <QSize>
#include <QString>

#include <vector>

namespace SharingResolutions {

std::vector<geo::Size> forImageSize(geo::Size size);
// "1600 x 1066": both sides truncated to whole numbers.
QString title(geo::Size size);
// The pixels of a picture of that size: both sides truncated, at least 1.
QSize pixelSize(geo::Size size);

} // namespace SharingResolutions
