/*
 * Lists output sizes for a photo and formats them. For 3000 x 2000 every limit is smaller than
 * 3000, giving six sizes: 3000 x 2000, then 1600 x 1066.67 down to 640 x 426.67.
 */
#include "sharing/SharingResolutions.h"

#include <algorithm>
#include <array>

namespace {

// The long sides offered below the photo's own, largest first.
constexpr std::array<double, 5> kLongSides{1600.0, 1280.0, 1024.0, 800.0, 640.0};

long truncated(double side)
{
    // Cuts the fraction off toward zero, so 1066.67 becomes 1066.
    return static_cast<long>(side);
}

} // namespace

std::vector<geo::Size> SharingResolutions::forImageSize(geo::Size size)
{
    std::vector<geo::Size> sizes{size};
    const double longSide = std::max(size.width, size.height);
    const double shortSide = std::min(size.width, size.height);
    const bool landscape = size.width > size.height;
    for (const double limit : kLongSides) {
        // A limit at or above the long side is skipped, so a 1600-wide photo gets no second 1600.
        if (longSide <= limit)
            continue;
        const double other = shortSide * limit / longSide;
        sizes.push_back(landscape ? geo::Size{limit, other} : geo::Size{other, limit});
    }
    return sizes;
}

QString SharingResolutions::title(geo::Size size)
{
    return QStringLiteral("%1 x %2").arg(truncated(size.width)).arg(truncated(size.height));
}

QSize SharingResolutions::pixelSize(geo::Size size)
{
    // A side under one pixel, such as 0.5, becomes 1, so the size is never empty.
    return {int(std::max(1L, truncated(size.width))), int(std::max(1L, truncated(size.height)))};
}
