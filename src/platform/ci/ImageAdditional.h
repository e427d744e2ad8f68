// Helpers between the system's picture currency (Picture) and image graphs (ci::Image): pictures
// at a chosen depth from a graph, pictures made upright for their EXIF orientation, fit and cover
// sizes, scaled copies, the all-black test the canvas uses for an empty mask, border trimming, the
// flattening accumulator, and saving as JPEG, PNG or TIFF.
//
// Sizes and rectangles are y-up (geo::), in pixels: a picture's size in points is its pixel size.
#pragma once

#include "platform/ci/Image.h"
#include "platform/image/ColorSpace.h"
#include "platform/image/Picture.h"
#include "platform/ui/Geometry.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace ImageAdditional {

// How a scaled copy is resampled: nearest pixel for None, smooth for the others.
enum class Interpolation { Default = 0, None = 1, Low = 2, High = 3, Medium = 4 };

// Where a covering picture is anchored in its box (the overflow goes to the other sides).
enum Alignment {
    AlignCenter = 0,
    AlignTop = 1,
    AlignTopLeft = 2,
    AlignTopRight = 3,
    AlignLeft = 4,
    AlignBottom = 5,
    AlignBottomLeft = 6,
    AlignBottomRight = 7,
    AlignRight = 8,
};

// The pixel size of the picture.
QSize realSize(const Picture& picture);

// source scaled to fit inside box, or to cover it; the aspect ratio is taken in single precision.
geo::Size scaledSizeToFitSize(geo::Size source, geo::Size box);
geo::Size scaledSizeToCoverSize(geo::Size source, geo::Size box);
geo::Size scaledSizeToFitSize(const Picture& picture, geo::Size box);
geo::Size scaledSizeToCoverSize(const Picture& picture, geo::Size box);

// A picture of the box's size (8 bits) with the picture fitted and centred; with drawBox the
// fitted rectangle is first filled white and afterwards outlined in black.
Picture scaledImageToFitSize(const Picture& picture, geo::Size box,
                             Interpolation interpolation = Interpolation::High,
                             bool drawBox = false);
// The box's size rounded to whole pixels, high interpolation, centred.
Picture scaledImageToCoverSize(const Picture& picture, geo::Size box);
// A picture of the box's size covered by the picture, anchored by alignment (any other value
// anchors at the bottom left); with drawBox the box is outlined in black.
Picture scaledImageToCoverSize(const Picture& picture, geo::Size box, Interpolation interpolation,
                               bool drawBox = false, int alignment = AlignCenter);

// An 8-bit picture of the image over its extent; null for a null, empty or infinite extent.
Picture imageWithCIImage(const ci::Image& image);
// The image rendered from (0, 0) over its extent's truncated width and height, at 8 bits for a
// depth of 8-15, 16 for 16-23, float for 32-39, tagged with colorSpace. Other depths print
// "Wrong bits per component: %d" and give a null picture, as do null, empty and infinite images.
Picture initWithCIImage(const ci::Image& image, int bitsPerComponent, const ColorSpace& colorSpace);
// The picture redrawn upright for EXIF orientation 1-8 (other values: an unchanged copy), at its
// own depth and with its colour-space tag.
Picture initWithCGImage(const Picture& picture, int orientation);

// True when every pixel's red, green and blue are 0 in the premultiplied 8-bit scan, so
// transparent pixels count as black; false for a null picture.
bool isBlackColorImage(const Picture& picture);
// The scan bitmap: 8 bits per component, bytes alpha, red, green, blue, premultiplied, rows of
// width * 4 bytes top row first, zero-filled. Empty for a zero size.
struct ARGBBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> data;
};
std::optional<ARGBBitmap> CreateARGBBitmapContext(int width, int height);
// Whether the pixel at (x, y) of a scan buffer rows `width` pixels wide, bytesPerPixel apart, has
// bytes 1, 2 and 3 (red, green, blue) all 0.
bool checkBlackColorInPixel(int x, int y, int width, const std::uint8_t* data, int bytesPerPixel);

// The picture without its all-black (or fully transparent, alpha at most 0.01) rows and columns
// at the edges; finalRect receives the kept rectangle in the picture's y-up pixels. A picture
// with no kept pixel gives a null picture and an empty rectangle.
Picture imageByRemovingBlackAreasWithFinalRect(const Picture& picture, geo::Rect* finalRect);
Picture imageByRemovingTransparentAreasWithFinalRect(const Picture& picture, geo::Rect* finalRect);

// The image flattened into a 16-bit accumulator of its extent: the same pixels, no longer tied to
// its graph. Null for null. Runs on the main thread; from another thread it waits for the main
// thread, so never call it from a thread the main thread is waiting for. An image without a
// finite extent cannot be flattened and is returned as it is.
ci::Image accumulatedImageFromImage(const ci::Image& image);

// Write the picture as JPEG (quality 1.0), PNG or TIFF (LZW). False when nothing could be written;
// an existing file is then left as it was.
bool saveJPEGPath(const Picture& picture, const QString& path);
bool savePNGPath(const Picture& picture, const QString& path);
bool saveTIFFPath(const Picture& picture, const QString& path);

} // namespace ImageAdditional
