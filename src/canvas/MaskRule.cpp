// Scans of a rendered mask: the engine's hole rule and the plain "all black" test.
#include "canvas/MaskRule.h"

namespace {

// Calls `test` on each pixel's red, green and blue bytes; true as soon as one answers true.
template <typename Test> bool anyPixel(const QImage& mask, Test test)
{
    if (mask.isNull())
        return false;
    // Rendered masks come premultiplied, which is how the engine reads their bytes too.
    const bool readable = mask.format() == QImage::Format_RGBA8888 ||
                          mask.format() == QImage::Format_RGBA8888_Premultiplied;
    const QImage rgba =
        readable ? mask : mask.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* row = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x) {
            const uchar* pixel = row + 4 * x;
            if (test(pixel[0], pixel[1], pixel[2]))
                return true;
        }
    }
    return false;
}

} // namespace

namespace MaskRule {

bool hasHole(const QImage& mask)
{
    return anyPixel(mask, [](int r, int g, int b) { return isHole(r, g, b); });
}

bool isBlack(const QImage& mask)
{
    return !anyPixel(mask, [](int r, int g, int b) { return (r | g | b) != 0; });
}

} // namespace MaskRule
