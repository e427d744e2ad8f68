// Picture helpers: sizes, scaled copies, graph renders at a depth, orientation, flattening and
// saving. The pixel scans and trims are in ImageAdditionalScans.cpp.
#include "platform/ci/ImageAdditional.h"

#include "platform/ci/Accumulator.h"
#include "platform/ci/Context.h"
#include "platform/foundation/Dispatch.h"
#include "platform/image/ImageDestination.h"
#include "platform/image/ImageProperties.h"
#include "platform/image/UniformType.h"
#include "platform/ui/YFlip.h"

#include <QPainter>

#include <cmath>
#include <cstdio>

namespace ImageAdditional {

namespace {

// The ratio a / b in double precision, then rounded to single precision.
double singlePrecisionRatio(double a, double b)
{
    // Rounding through float makes sizes match single-precision arithmetic: a = 1, b = 3 gives
    // 0.3333333432674408, not 0.3333333333333333.
    return double(float(a / b));
}

geo::Size sizeOf(const Picture& picture)
{
    return {double(picture.width()), double(picture.height())};
}

// std::lround rounds halves away from zero, so a box of 99.5 x 0.4 becomes 100 x 0; the scaling
// functions treat that as empty and return a null picture.
QSize wholePixels(geo::Size size)
{
    return {int(std::lround(size.width)), int(std::lround(size.height))};
}

// Renders on the main thread at display priority, elsewhere (baking) at background priority.
ci::Context contextForThisThread(const ColorSpace& colorSpace)
{
    ci::ContextOptions options;
    options.priority =
        Dispatch::isMainThread() ? ci::RenderPriority::Display : ci::RenderPriority::Background;
    options.outputColorSpace = colorSpace;
    return ci::Context(options);
}

// The picture drawn into drawRect (y-up) of a transparent box-sized canvas; with fillWhite the
// rectangle is filled white first. Returns the canvas for further drawing.
QImage drawnInBox(const Picture& picture, QSize box, const geo::Rect& drawRect,
                  Interpolation interpolation, bool fillWhite)
{
    QImage canvas(box, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    // QImage rows run top-down, so the y-up drawRect is flipped against the box height: a
    // rectangle at y = 0 lands on the canvas's bottom rows.
    const QRectF target = geo::YFlip(box.height()).toQt(drawRect);
    // Every interpolation except None, including Default and Low, selects smooth scaling and
    // smooth painting.
    const bool smooth = interpolation != Interpolation::None;
    QPainter painter(&canvas);
    if (fillWhite)
        painter.fillRect(target, Qt::white);
    // With a null picture or an empty target the canvas stays transparent, or white where
    // fillWhite filled it.
    if (!picture.isNull() && !target.isEmpty()) {
        // Scale first with Qt's area-averaging scaler, so large reductions do not alias.
        const QImage source = picture.convertedToDepth(8).toQImage().scaled(
            std::max(1, int(std::lround(target.width()))),
            std::max(1, int(std::lround(target.height()))), Qt::IgnoreAspectRatio,
            smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
        // The source is already scaled to the rounded target size, so drawImage only adjusts for
        // the fractional remainder and position.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        painter.drawImage(target, source);
    }
    return canvas;
}

void strokeBlack(QImage& canvas, const geo::Rect& rect)
{
    QPainter painter(&canvas);
    painter.setPen(QPen(Qt::black, 1.0));
    // The outline is drawn after the picture and flipped the same way as in drawnInBox, so it lies
    // on top of the picture's edge.
    painter.drawRect(geo::YFlip(canvas.height()).toQt(rect));
}

bool savePicture(const Picture& picture, const QString& path, const QString& type,
                 const QVariantMap& properties)
{
    // A null picture is refused before any destination is opened.
    if (picture.isNull())
        return false;
    ImageDestination destination(path, type);
    destination.addImage(picture, properties);
    // Success is decided by finalize alone; the outcome of addImage is not checked separately.
    return destination.finalize();
}

} // namespace

QSize realSize(const Picture& picture)
{
    return picture.size();
}

geo::Size scaledSizeToFitSize(geo::Size source, geo::Size box)
{
    // Square sources skip the ratio and take the box's shorter side: 50 x 50 in a 200 x 100 box
    // gives 100 x 100.
    if (source.width == source.height) {
        const double side = std::min(box.width, box.height);
        return {side, side};
    }
    // The full box width is tried first, and the box height is used if the implied height
    // overflows. Source 400 x 200 in a 100 x 100 box gives 100 x 50; source 200 x 400 implies a
    // height of 200 > 100, so the result is 50 x 100.
    const double height = singlePrecisionRatio(source.height, source.width) * box.width;
    if (height > box.height)
        return {singlePrecisionRatio(source.width, source.height) * box.height, box.height};
    return {box.width, height};
}

geo::Size scaledSizeToCoverSize(geo::Size source, geo::Size box)
{
    const double height = singlePrecisionRatio(source.height, source.width) * box.width;
    // This mirrors fit: the full width is kept unless the implied height falls short of the box.
    // Source 400 x 200 in a 100 x 100 box implies a height of 50 < 100, so the result is 200 x
    // 100.
    if (box.height > height)
        return {singlePrecisionRatio(source.width, source.height) * box.height, box.height};
    return {box.width, height};
}

geo::Size scaledSizeToFitSize(const Picture& picture, geo::Size box)
{
    return scaledSizeToFitSize(sizeOf(picture), box);
}

geo::Size scaledSizeToCoverSize(const Picture& picture, geo::Size box)
{
    return scaledSizeToCoverSize(sizeOf(picture), box);
}

Picture scaledImageToFitSize(const Picture& picture, geo::Size box, Interpolation interpolation,
                             bool drawBox)
{
    const QSize pixels = wholePixels(box);
    if (pixels.isEmpty())
        return {};
    const geo::Size fitted = scaledSizeToFitSize(picture, box);
    // The leftover space is split evenly: a 100 x 100 box with a fitted size of 100 x 50 gives the
    // rectangle (0, 25, 100, 50).
    const geo::Rect drawRect((box.width - fitted.width) * 0.5, (box.height - fitted.height) * 0.5,
                             fitted.width, fitted.height);
    // drawBox doubles as fillWhite, so transparent parts of the picture show white, and the
    // outline is drawn after the picture.
    QImage canvas = drawnInBox(picture, pixels, drawRect, interpolation, drawBox);
    if (drawBox)
        strokeBlack(canvas, drawRect);
    return Picture::fromQImage(canvas, 8);
}

Picture scaledImageToCoverSize(const Picture& picture, geo::Size box)
{
    // The size is rounded through float first, so 99.6 x 100.4 becomes 100 x 100.
    const geo::Size rounded{double(std::lround(float(box.width))),
                            double(std::lround(float(box.height)))};
    return scaledImageToCoverSize(picture, rounded, Interpolation::High);
}

Picture scaledImageToCoverSize(const Picture& picture, geo::Size box, Interpolation interpolation,
                               bool drawBox, int alignment)
{
    const QSize pixels = wholePixels(box);
    if (pixels.isEmpty())
        return {};
    const geo::Size covering = scaledSizeToCoverSize(picture, box);
    // One of dx and dy is always zero, because the cover size keeps either the box width or the
    // box height exactly. The origin pushes the overflow left or down; in y-up terms, AlignTop
    // shifts down by all of dy so that the top edges meet. A 100 x 100 box with a covering size of
    // 200 x 100 and AlignCenter gives the origin (-50, 0).
    const double dx = covering.width - box.width;
    const double dy = covering.height - box.height;
    geo::Point origin;
    switch (alignment) {
    case AlignCenter:
        origin = {-dx / 2, -dy / 2};
        break;
    case AlignTop:
        origin = {-dx / 2, -dy};
        break;
    case AlignTopLeft:
        origin = {0, -dy};
        break;
    case AlignTopRight:
        origin = {-dx, -dy};
        break;
    case AlignLeft:
        origin = {0, -dy / 2};
        break;
    case AlignBottom:
        origin = {-dx / 2, 0};
        break;
    case AlignBottomLeft:
        origin = {0, 0};
        break;
    case AlignBottomRight:
        origin = {-dx, 0};
        break;
    case AlignRight:
        origin = {-dx, -dy / 2};
        break;
    default:
        origin = {0, 0};
        break;
    }
    QImage canvas = drawnInBox(picture, pixels, geo::Rect(origin, covering), interpolation, false);
    if (drawBox)
        strokeBlack(canvas, geo::Rect(0, 0, box.width, box.height));
    return Picture::fromQImage(canvas, 8);
}

Picture imageWithCIImage(const ci::Image& image)
{
    if (image.isNull())
        return {};
    // The render region is the image's own extent, origin included, whereas initWithCIImage
    // renders from (0, 0).
    return contextForThisThread({}).createPicture(image, image.extent(), 8);
}

Picture initWithCIImage(const ci::Image& image, int bitsPerComponent, const ColorSpace& colorSpace)
{
    // Depth is checked in whole bytes: 8-15 give 1, 16-23 give 2 and 32-39 give 4. A depth of
    // 24-31 gives 3 and 0-7 gives 0, and both are rejected.
    const int bytesPerComponent = bitsPerComponent / 8;
    if (bitsPerComponent < 0 ||
        (bytesPerComponent != 1 && bytesPerComponent != 2 && bytesPerComponent != 4)) {
        std::printf("Wrong bits per component: %d\n", bitsPerComponent);
        return {};
    }
    const ci::Rect extent = image.extent();
    if (image.isNull() || extent.isInfinite())
        return {};
    // Fractional edges are dropped, so an extent 100.7 wide yields 100 columns. The region starts
    // at (0, 0) whatever the extent's origin.
    const double width = std::trunc(extent.width);
    const double height = std::trunc(extent.height);
    if (width < 1 || height < 1)
        return {};
    // The depth is rounded down to 8, 16 or 32, so a depth of 12 renders at 8.
    return contextForThisThread(colorSpace)
        .createPicture(image, {0, 0, width, height}, bytesPerComponent * 8);
}

Picture initWithCGImage(const Picture& picture, int orientation)
{
    if (picture.isNull())
        return {};
    const double w = picture.width();
    const double h = picture.height();
    QTransform t; // each later step applies to points first
    // turned marks orientations 5-8, which swap width and height. Orientation 6 on a 400 x 300
    // picture: rotate(270) sends (x, y) to (y, -x), and the translation adds 400 to y. The corner
    // (400, 0) lands at (0, 0) and (0, 300) at (300, 400), filling the 300 x 400 upright
    // rectangle.
    bool turned = true;
    switch (orientation) {
    case 2:
        t.translate(w, 0).scale(-1, 1);
        turned = false;
        break;
    case 3:
        t.translate(w, h).rotate(180);
        turned = false;
        break;
    case 4:
        t.translate(0, h).scale(1, -1);
        turned = false;
        break;
    case 5:
        t.translate(h, w).scale(-1, 1).rotate(270);
        break;
    case 6:
        t.translate(0, w).rotate(270);
        break;
    case 7:
        // No translation is needed here: rotating by 90 and then mirroring x sends (x, y) to (y,
        // x), which already lies inside (0, 0, h, w).
        t.scale(-1, 1).rotate(90);
        break;
    case 8:
        t.translate(h, 0).rotate(90);
        break;
    default:
        // Orientation 1 and unknown values keep the identity, which transformed() returns as the
        // image itself.
        turned = false;
        break;
    }
    const ci::Rect upright = turned ? ci::Rect(0, 0, h, w) : ci::Rect(0, 0, w, h);
    const ci::Image image = ci::Image::fromPicture(picture).transformed(t);
    return contextForThisThread(picture.colorSpace())
        .createPicture(image, upright, picture.bitsPerComponent());
}

ci::Image accumulatedImageFromImage(const ci::Image& image)
{
    // Null and infinite images return before any wait for the main thread.
    if (image.isNull() || image.extent().isInfinite())
        return image;
    ci::Image flattened;
    // sync blocks the caller until the block has run on the main thread. flattened is captured by
    // reference, so it is set when sync returns.
    Dispatch::main().sync([&] {
        ci::Accumulator accumulator(image.extent(), ci::PixelFormat::RGBA16);
        accumulator.setImage(image);
        // The accumulator's own image is set back into it before being read.
        accumulator.setImage(accumulator.image());
        flattened = accumulator.image();
    });
    return flattened;
}

bool saveJPEGPath(const Picture& picture, const QString& path)
{
    return savePicture(picture, path, UniformType::jpeg,
                       {{ImageProperties::lossyCompressionQualityKey, 1.0}});
}

bool savePNGPath(const Picture& picture, const QString& path)
{
    return savePicture(picture, path, UniformType::png, {});
}

bool saveTIFFPath(const Picture& picture, const QString& path)
{
    // TIFF options go in a nested map under the TIFF group key. The value 5 is the TIFF
    // compression code for LZW.
    const QVariantMap tiff{{ImageProperties::compressionKey, 5}};
    return savePicture(picture, path, UniformType::tiff, {{ImageProperties::tiffGroup, tiff}});
}

} // namespace ImageAdditional
