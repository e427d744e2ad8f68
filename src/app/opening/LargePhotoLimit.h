#pragma once
// Photos above 40,000,000 pixels are scaled down once, when they are opened, to a little under
// that many pixels with their aspect kept; everything after (canvas, erase, saving) works on the
// scaled picture. The photo is fitted into a square whose side makes the fitted picture just
// fit the limit: side = floor(sqrt(longer / shorter x limit)) - 1.
//
// The scaling is a box-prefiltered affine transform of the image graph, rendered at the
// picture's own depth and colour space. It is pure work on values: run it on a worker thread.
#include "platform/image/Picture.h"

#include <QSize>

#include <optional>

namespace LargePhotoLimit {

// Pixels a photo may have without being scaled down.
inline constexpr long long kPixelLimit = 40'000'000;
// The same limit in megapixels, as the waiting notice tells it.
inline constexpr int kLimitMegapixels = 40;

// The side of the square the photo is fitted into, or none when it has at most limit pixels
// (or no pixels at all).
std::optional<int> downscaleSide(QSize pixels, long long limit = kPixelLimit);

// The picture scaled by the smaller of width / its width and height / its height, so that it
// fits inside the box; null when it cannot be rendered (too small a result, a null picture).
Picture resizeImage(const Picture& picture, double width, double height);

// The picture fitted into its downscale square; the picture itself when within the limit.
Picture scaledToLimit(const Picture& picture, long long limit = kPixelLimit);

} // namespace LargePhotoLimit
