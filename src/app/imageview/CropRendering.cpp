// Turning and cropping pictures through the image graph.
//
// Pixels are placed at whole-pixel positions wherever the view's state allows: the picture's
// offset in the view is rounded to whole pixels and the crop's extent is taken as whole pixels,
// so a crop without a free rotation copies pixels exactly instead of resampling the whole photo
// by a fraction of a pixel.
#include "app/imageview/CropRendering.h"

#include "canvas/filters/CustomFilterRegistration.h"
#include "platform/ci/Context.h"
#include "platform/ci/Filter.h"
#include "platform/ci/Image.h"

#include <QTransform>

#include <cmath>

namespace CropRendering {

namespace {

// Extents closer than this to a whole pixel count as on it (transform round-off).
constexpr double kSnap = 1e-6;

double snappedDown(double v)
{
    const double r = std::round(v);
    return std::abs(v - r) < kSnap ? r : std::floor(v);
}

double snappedUp(double v)
{
    const double r = std::round(v);
    return std::abs(v - r) < kSnap ? r : std::ceil(v);
}

// The whole pixels an extent covers, ignoring round-off at its edges.
ci::Rect wholePixels(const ci::Rect& r)
{
    if (r.isEmpty() || r.isInfinite())
        return {};
    const double x0 = snappedDown(r.minX()), y0 = snappedDown(r.minY());
    return {x0, y0, snappedUp(r.maxX()) - x0, snappedUp(r.maxY()) - y0};
}

Picture pictureOf(const ci::Image& image, const ci::Rect& pixels, const Picture& like)
{
    ci::ContextOptions options;
    options.priority = ci::RenderPriority::Background;
    options.outputColorSpace = like.colorSpace();
    return ci::Context(options).createPicture(image, pixels, like.bitsPerComponent());
}

ci::Image applyTransform(const ci::Image& image, const QTransform& transform)
{
    auto filter = ci::Filter::filterWithName(
        "CIAffineTransform", {{"inputImage", image}, {"inputTransform", transform}});
    return filter ? filter->outputImage() : image.transformed(transform);
}

ci::Image mirrored(const ci::Image& image, double width, double height, bool horizontal)
{
    QTransform t;
    if (horizontal)
        t.translate(width / 2, 0).scale(-1, 1).translate(-width / 2, 0);
    else
        t.translate(0, height / 2).scale(1, -1).translate(0, -height / 2);
    return applyTransform(image, t);
}

ci::Image opaque(const ci::Image& image)
{
    registerCustomFilters();
    auto setAlpha =
        ci::Filter::filterWithName("SetAlpha", {{"inputImage", image}, {"inputParam1", 1.0}});
    return setAlpha ? setAlpha->outputImage() : image;
}

bool isQuarterTurn(double degrees)
{
    return degrees == 90 || degrees == 270 || degrees == -90 || degrees == -270;
}

// The crop rectangle in picture pixels, as the view's frame divided by its scale.
ci::Rect cropRectInPixels(const geo::Rect& crop, double scale)
{
    const float s = static_cast<float>(scale);
    return {std::round(static_cast<float>(crop.origin.x) / s),
            std::round(static_cast<float>(crop.origin.y) / s),
            std::floor(static_cast<float>(crop.size.width) / s),
            std::floor(static_cast<float>(crop.size.height) / s)};
}

} // namespace

Picture rotatedImage(const Picture& picture, double degrees)
{
    if (degrees == 0 || picture.isNull())
        return picture;
    const double w = picture.width(), h = picture.height();
    const bool swaps = isQuarterTurn(degrees);
    const double turnedWidth = swaps ? h : w;
    const double turnedHeight = swaps ? w : h;
    QTransform t;
    t.translate(turnedWidth / 2, turnedHeight / 2).rotate(degrees).translate(-w / 2, -h / 2);
    const ci::Image turned = applyTransform(ci::Image::fromPicture(picture), t);
    const ci::Rect pixels =
        swaps ? ci::Rect(0, 0, turnedWidth, turnedHeight) : wholePixels(turned.extent());
    return pictureOf(turned, pixels, picture);
}

std::optional<CropResult> croppedImage(const CropRequest& request)
{
    const Picture& source = request.source;
    if (source.isNull() || !(request.scale > 0))
        return std::nullopt;
    const double w = source.width(), h = source.height();
    ci::Image image = ci::Image::fromPicture(source);
    if (request.flippedVertical)
        image = mirrored(image, w, h, false);
    if (request.flippedHorizontal)
        image = mirrored(image, w, h, true);

    const double offsetX = std::round(request.imageFrame.origin.x / request.scale);
    const double offsetY = std::round(request.imageFrame.origin.y / request.scale);
    QTransform placement;
    placement.translate(offsetX + w / 2, offsetY + h / 2)
        .rotateRadians(request.rotationRadians)
        .translate(-w / 2, -h / 2);
    image = applyTransform(image, placement);

    const ci::Rect extent =
        wholePixels(image.extent().intersected(cropRectInPixels(request.cropFrame, request.scale)));
    if (extent.isEmpty())
        return std::nullopt;
    auto crop = ci::Filter::filterWithName(
        "CICrop", {{"inputImage", image}, {"inputRectangle", ci::Vector::fromRect(extent)}});
    image = crop ? crop->outputImage() : image.croppedTo(extent);
    image = opaque(applyTransform(image, QTransform::fromTranslate(-extent.x, -extent.y)));
    Picture picture = pictureOf(image, {0, 0, extent.width, extent.height}, source);
    if (picture.isNull())
        return std::nullopt;
    return CropResult{picture, {extent.x, extent.y, extent.width, extent.height}};
}

} // namespace CropRendering
