// The down-scaling of large photos (see the header).
#include "app/opening/LargePhotoLimit.h"

#include "platform/ci/Filter.h"
#include "platform/ci/Image.h"
#include "platform/ci/ImageAdditional.h"

#include <algorithm>
#include <cmath>

namespace {

// The renderer keeps whole pixels of the scaled extent. A scale of side / width times width can
// come out a rounding step under the whole side; this relative nudge keeps that pixel.
constexpr double kWholePixelNudge = 1e-12;

} // namespace

namespace LargePhotoLimit {

std::optional<int> downscaleSide(QSize pixels, long long limit)
{
    const long long longer = std::max(pixels.width(), pixels.height());
    const long long shorter = std::min(pixels.width(), pixels.height());
    if (shorter <= 0 || longer * shorter <= limit)
        return std::nullopt;
    return int(std::floor(std::sqrt(double(longer) / double(shorter) * double(limit)))) - 1;
}

Picture resizeImage(const Picture& picture, double width, double height)
{
    if (picture.isNull() || width <= 0 || height <= 0)
        return {};
    const double widthRatio = width / picture.width();
    const double heightRatio = height / picture.height();
    const double scale = std::min(widthRatio, heightRatio) * (1.0 + kWholePixelNudge);
    const auto transform = ci::Filter::filterWithName(
        "CIAffineTransform", {{"inputImage", ci::Image::fromPicture(picture)},
                              {"inputTransform", QTransform::fromScale(scale, scale)}});
    return ImageAdditional::initWithCIImage(transform->outputImage(), picture.bitsPerComponent(),
                                            picture.colorSpace());
}

Picture scaledToLimit(const Picture& picture, long long limit)
{
    const std::optional<int> side = downscaleSide(picture.size(), limit);
    return side ? resizeImage(picture, *side, *side) : picture;
}

} // namespace LargePhotoLimit
