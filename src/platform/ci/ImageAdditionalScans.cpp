// Pixel scans of pictures: the ARGB scan bitmap, the all-black test and the border trims.
//
// A trim walks four passes, each stopping at the first line holding a kept pixel: rows from the
// bottom, rows from the top, columns from the left, columns from the right. When the first pass
// finds no kept pixel at all, the picture has none and the result is empty (the passes would
// otherwise run past each other into negative sizes).
#include "platform/ci/ImageAdditional.h"

#include <cstring>
#include <functional>

namespace ImageAdditional {

namespace {

// Whether the pixel at (x, y), y-up, is kept by a trim.
using KeptPixel = std::function<bool(int x, int y)>;

bool rowHasKept(int y, int width, const KeptPixel& kept)
{
    for (int x = 0; x < width; ++x)
        if (kept(x, y))
            return true;
    return false;
}

bool columnHasKept(int x, int height, const KeptPixel& kept)
{
    for (int y = 0; y < height; ++y)
        if (kept(x, y))
            return true;
    return false;
}

// The kept rectangle of a width x height picture, in y-up pixels; empty when nothing is kept.
geo::Rect keptRectangle(int width, int height, const KeptPixel& kept)
{
    int bottom = 0;
    while (bottom < height && !rowHasKept(bottom, width, kept))
        ++bottom;
    if (bottom == height)
        return {};
    int top = height;
    while (!rowHasKept(top - 1, width, kept))
        --top;
    int left = 0;
    while (!columnHasKept(left, height, kept))
        ++left;
    int right = width;
    while (!columnHasKept(right - 1, height, kept))
        --right;
    return {double(left), double(bottom), double(right - left), double(top - bottom)};
}

// The part of picture inside rect (y-up, whole pixels), at the picture's depth.
Picture cropped(const Picture& picture, const geo::Rect& rect)
{
    const int x = int(rect.origin.x);
    const int width = int(rect.size.width);
    const int height = int(rect.size.height);
    const int topRow = picture.height() - int(rect.origin.y) - height;
    const std::size_t pixelBytes = std::size_t(picture.bytesPerPixel());
    std::vector<std::uint8_t> bytes(std::size_t(width) * height * pixelBytes);
    for (int row = 0; row < height; ++row)
        std::memcpy(&bytes[std::size_t(row) * width * pixelBytes],
                    picture.scanLine(topRow + row) + std::size_t(x) * pixelBytes,
                    std::size_t(width) * pixelBytes);
    return Picture::fromPixels(width, height, picture.bitsPerComponent(), std::move(bytes), 0,
                               picture.colorSpace());
}

Picture trimmed(const Picture& picture, const KeptPixel& kept, geo::Rect* finalRect)
{
    const geo::Rect rect = keptRectangle(picture.width(), picture.height(), kept);
    if (finalRect)
        *finalRect = rect;
    return rect.isEmpty() ? Picture() : cropped(picture, rect);
}

// The scan bitmap of a picture: 8-bit premultiplied, bytes alpha, red, green, blue.
std::optional<ARGBBitmap> scanBitmapOf(const Picture& picture)
{
    std::optional<ARGBBitmap> bitmap = CreateARGBBitmapContext(picture.width(), picture.height());
    if (!bitmap)
        return bitmap;
    const Picture eight = picture.convertedToDepth(8);
    for (int row = 0; row < eight.height(); ++row) {
        const std::uint8_t* source = eight.scanLine(row);
        std::uint8_t* target = &bitmap->data[std::size_t(row) * std::size_t(eight.width()) * 4];
        for (int x = 0; x < eight.width(); ++x) {
            target[4 * x + 0] = source[4 * x + 3];
            target[4 * x + 1] = source[4 * x + 0];
            target[4 * x + 2] = source[4 * x + 1];
            target[4 * x + 3] = source[4 * x + 2];
        }
    }
    return bitmap;
}

} // namespace

std::optional<ARGBBitmap> CreateARGBBitmapContext(int width, int height)
{
    if (width <= 0 || height <= 0)
        return std::nullopt;
    ARGBBitmap bitmap{width, height, {}};
    bitmap.data.assign(std::size_t(width) * std::size_t(height) * 4, 0);
    return bitmap;
}

bool checkBlackColorInPixel(int x, int y, int width, const std::uint8_t* data, int bytesPerPixel)
{
    const std::uint8_t* pixel = data + (std::size_t(x) + std::size_t(y) * width) * bytesPerPixel;
    return pixel[1] + pixel[2] + pixel[3] == 0;
}

bool isBlackColorImage(const Picture& picture)
{
    if (picture.isNull())
        return false;
    const std::optional<ARGBBitmap> scan = scanBitmapOf(picture);
    if (!scan)
        return false;
    for (int y = 0; y < scan->height; ++y)
        for (int x = 0; x < scan->width; ++x)
            if (!checkBlackColorInPixel(x, y, scan->width, scan->data.data(), 4))
                return false;
    return true;
}

Picture imageByRemovingBlackAreasWithFinalRect(const Picture& picture, geo::Rect* finalRect)
{
    const std::optional<ARGBBitmap> scan = picture.isNull() ? std::nullopt : scanBitmapOf(picture);
    if (!scan) {
        if (finalRect)
            *finalRect = geo::Rect(0, 0, picture.width(), picture.height());
        return picture;
    }
    const auto notBlack = [&](int x, int y) {
        return !checkBlackColorInPixel(x, scan->height - 1 - y, scan->width, scan->data.data(), 4);
    };
    return trimmed(picture, notBlack, finalRect);
}

Picture imageByRemovingTransparentAreasWithFinalRect(const Picture& picture, geo::Rect* finalRect)
{
    // Alpha is kept when above this fraction of opaque.
    constexpr float kVisibleAlpha = 0.01f;
    if (picture.isNull()) {
        if (finalRect)
            *finalRect = {};
        return picture;
    }
    const Picture floats = picture.convertedToDepth(32);
    const auto visible = [&](int x, int y) {
        return floats.row<float>(floats.height() - 1 - y)[4 * x + 3] > kVisibleAlpha;
    };
    return trimmed(picture, visible, finalRect);
}

} // namespace ImageAdditional
