// The surface logic both views share: source rectangles, the fast path, the clone cursor, and
// rendering only the part of a frame that is dirty.
//
// Shrunk pictures are rendered at the view's device resolution (box-prefiltered, only the pixels
// shown are computed); magnified pictures are rendered at their own resolution and blitted
// without smoothing, so pixels stay crisp when zoomed in.
#include "platform/ci/CIDrawingSurface.h"

#include "platform/ci/Filter.h"
#include "platform/foundation/Bundle.h"
#include "platform/image/Picture.h"
#include "platform/ui/YFlip.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QWidget>

#include <cmath>

namespace {

// The clone-target cursor, loaded once; empty when the skin has no such image.
const ci::Image& cloneTargetCursor()
{
    // A function-local static built by a lambda, so the cursor is loaded on the first call only,
    // and C++ runs that initialization once even if two threads call at once. The SVG is used when
    // its path is found; the PNG is tried only otherwise.
    static const ci::Image kCursor = [] {
        QImage image;
        const QString svg = Bundle::pathForResource("clone_target_cursor", "svg");
        if (!svg.isEmpty()) {
            QSvgRenderer renderer(svg);
            // Rendered at the SVG's default size into an image cleared to transparent, so areas
            // the SVG does not paint stay see-through.
            image = QImage(renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            renderer.render(&painter);
        } else {
            image.load(Bundle::pathForResource("clone_target_cursor", "png"));
        }
        // A load that fails leaves a null QImage, and the cursor falls back to Image::empty(),
        // which has an empty extent.
        return image.isNull() ? ci::Image::empty()
                              : ci::Image::fromPicture(Picture::fromQImage(image));
    }();
    return kCursor;
}

} // namespace

CIDrawingSurface::CIDrawingSurface(QWidget& widget) : widget_(widget)
{
}

void CIDrawingSurface::setImage(const ci::Image& image)
{
    setImage(image, ci::Rect::infinite());
}

void CIDrawingSurface::setImage(const ci::Image& image, const ci::Rect& dirtyRect)
{
    // The same image (by ci::Image equality) means nothing changed, so dirtyRect is ignored too.
    if (image == image_)
        return;
    image_ = image;
    // An infinite dirty rectangle takes the full-redraw path instead of being converted with
    // toGeo.
    if (dirtyRect.isInfinite())
        markAllForDisplay();
    else
        markForDisplay(dirtyRect.toGeo());
}

ci::Image CIDrawingSurface::scaledImageFromImage(const ci::Image& image, double scale) const
{
    // Exact comparison: only a scale of exactly 1 skips the filter, so 0.9999 still builds a
    // transform.
    if (scale == 1.0)
        return image;
    auto transform = ci::Filter::filterWithName(
        "CIAffineTransform",
        {{"inputImage", image}, {"inputTransform", QTransform::fromScale(scale, scale)}});
    return transform->outputImage();
}

void CIDrawingSurface::showCloneCursorAtPoint(geo::Point point)
{
    // A null cursor image means hidden; loading it from the shared static here is what makes
    // isCloneCursorShown true.
    if (cloneCursor_.isNull())
        cloneCursor_ = cloneTargetCursor();
    // The old rectangle is invalidated before it moves so the previous cursor is erased; on a
    // first show it may be empty, which markForDisplay ignores.
    markForDisplay(cloneCursorRect_);
    const ci::Rect size = cloneCursor_.extent();
    // Centred on point with its origin rounded: a 32x32 cursor at (100, 50) gets the rectangle
    // (84, 34, 32, 32).
    cloneCursorRect_ =
        geo::Rect(geo::roundedSingle(point.x - size.width * 0.5),
                  geo::roundedSingle(point.y - size.height * 0.5), size.width, size.height);
    markForDisplay(cloneCursorRect_);
}

void CIDrawingSurface::hideCloneCursor()
{
    if (cloneCursor_.isNull())
        return;
    // Clearing the image is what hides the cursor; the rectangle is left as it was and redrawn so
    // the area it covered is repainted.
    cloneCursor_ = ci::Image();
    markForDisplay(cloneCursorRect_);
}

geo::Rect CIDrawingSurface::frame() const
{
    return geo::frameOf(widget_);
}

geo::Rect CIDrawingSurface::bounds() const
{
    return geo::boundsOf(widget_);
}

geo::Rect CIDrawingSurface::visibleRect() const
{
    // While hidden, the whole bounds are reported. Otherwise Qt's y-down visible region is flipped
    // into y-up view coordinates.
    if (!widget_.isVisible())
        return bounds();
    return geo::YFlip::inside(widget_).fromQt(QRectF(widget_.visibleRegion().boundingRect()));
}

std::optional<CIDrawingSurface::Frame> CIDrawingSurface::frameToDraw() const
{
    // The reduced picture is used only while the fast flag is on and a small image exists;
    // otherwise the full image is used.
    const ci::Image& picture =
        needFastDraw_ && !additionalSmallImage_.isNull() ? additionalSmallImage_ : image_;
    if (picture.isNull())
        return std::nullopt;
    const ci::Rect extent = picture.extent();
    const geo::Rect real = realFrame();
    const geo::Rect frameRect = frame();
    const geo::Rect visible = visibleRect();
    // An infinite extent (a constant colour) or empty geometry has no finite pixel mapping, and an
    // empty extent would make k below divide by zero.
    if (extent.isEmpty() || extent.isInfinite() || real.isEmpty() || visible.isEmpty())
        return std::nullopt;
    // Example: a picture 2000 pixels wide in a realFrame 1000 points wide gives k = 0.5, so a
    // visible rect 400 points wide maps to 800 source pixels.
    const double k = real.size.width / extent.width; // view points per pixel of the picture
    // frame and realFrame share the parent's coordinates, so frame minus real turns a visible-rect
    // position in view coordinates into one relative to the whole picture before dividing by k.
    ci::Rect source(geo::roundedSingle((frameRect.origin.x - real.origin.x + visible.origin.x) / k),
                    geo::roundedSingle((visible.origin.y + frameRect.origin.y - real.origin.y) / k),
                    geo::roundedSingle(visible.size.width / k),
                    geo::roundedSingle(visible.size.height / k));
    // Trims the source one pixel at a time until it ends inside the extent; the start is not
    // clamped, so a source starting past the extent shrinks to empty and yields nothing.
    while (source.maxX() > extent.maxX() && source.width > 0)
        source.width -= 1;
    while (source.maxY() > extent.maxY() && source.height > 0)
        source.height -= 1;
    if (source.isEmpty())
        return std::nullopt;
    return Frame{picture, source, visible};
}

std::optional<CIDrawingSurface::Blit> CIDrawingSurface::renderFrame(const ci::Context& context,
                                                                    const Frame& frame,
                                                                    const geo::Rect& dirtyRect,
                                                                    double devicePixelRatio) const
{
    // Device pixels of the dirty part, and the source rectangle they show.
    const geo::Rect target = frame.target.intersected(dirtyRect);
    if (target.isEmpty())
        return std::nullopt;
    // A ratio of zero or less is treated as 1.
    const double dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Scaled to device pixels and made integral so the render covers whole device pixels; shown
    // maps that back to points, so it may reach slightly past target.
    const geo::Rect device = geo::Rect(target.origin.x * dpr, target.origin.y * dpr,
                                       target.size.width * dpr, target.size.height * dpr)
                                 .integral();
    // Source pixels per view point: 800 source pixels over a 400-point target gives 2.
    const double perPointX = frame.source.width / frame.target.size.width;
    const double perPointY = frame.source.height / frame.target.size.height;
    const geo::Rect shown(device.origin.x / dpr, device.origin.y / dpr, device.size.width / dpr,
                          device.size.height / dpr);
    // The source is derived from shown rather than target, so the rendered pixels line up with the
    // integral device rectangle.
    const ci::Rect source(frame.source.x + (shown.origin.x - frame.target.origin.x) * perPointX,
                          frame.source.y + (shown.origin.y - frame.target.origin.y) * perPointY,
                          shown.size.width * perPointX, shown.size.height * perPointY);

    // Magnified means fewer than one source pixel per device pixel on either axis: perPointX 0.25
    // at a ratio of 2 gives 0.5, so pixels are drawn as crisp blocks.
    const bool magnified = perPointX * dpr < 1.0 || perPointY * dpr < 1.0;
    if (!magnified) {
        const QSize size(int(device.size.width), int(device.size.height));
        // Shrinking or 1:1: rendered straight at the device size and blitted smoothed.
        return Blit{context.renderScaled(frame.picture, source, size), shown, true};
    }
    // Whole source pixels, drawn where they fall.
    const ci::Rect whole = source.integral().intersected(frame.picture.extent().integral());
    if (whole.isEmpty())
        return std::nullopt;
    // Maps those whole pixels back to view points by dividing by pixels-per-point; the result can
    // reach past the dirty rect, which the caller clips.
    const geo::Rect placed(frame.target.origin.x + (whole.x - frame.source.x) / perPointX,
                           frame.target.origin.y + (whole.y - frame.source.y) / perPointY,
                           whole.width / perPointX, whole.height / perPointY);
    // Rendered at 8 bits per component and converted to the premultiplied format the painter
    // blits, with smoothing off.
    const Picture pixels = context.createPicture(frame.picture, whole, 8);
    return Blit{pixels.toQImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), placed,
                false};
}

void CIDrawingSurface::markForDisplay(const geo::Rect& rect)
{
    // Empty rectangles, such as a cursor rectangle never set, are neither reported to
    // didMarkForDisplay nor scheduled.
    if (rect.isEmpty())
        return;
    // The hook is told first; then the rectangle is flipped to Qt's y-down coordinates and grown
    // to whole pixels for update.
    didMarkForDisplay(rect);
    widget_.update(geo::YFlip::inside(widget_).toQt(rect).toAlignedRect());
}

void CIDrawingSurface::markAllForDisplay()
{
    // Reports the whole bounds to the hook, then asks Qt to repaint the entire widget.
    didMarkForDisplay(bounds());
    widget_.update();
}
