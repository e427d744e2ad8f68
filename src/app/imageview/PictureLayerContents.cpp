// Picture layer pixels: rendered through the image graph (box-filtered when shrinking) for the
// visible part of the layer, and drawn with the layer's transform converted to Qt's coordinates.
#include "app/imageview/PictureLayerContents.h"

#include "platform/ci/Context.h"
#include "platform/ci/Image.h"
#include "platform/image/Picture.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace PictureLayerContents {

namespace {

// Extra part of the layer rendered beyond the view on each side, as a share of the view's size.
constexpr double kMarginShare = 0.25;
// The view's drop shadow: offset down and right, its blur and its darkness.
constexpr double kShadowOffset = 5;
// Each ring below is drawn with the same alpha, kShadowAlpha / (kShadowBlur + 1), here 0.2. The
// body is covered by all four rings and the outermost band by one, so the shadow gets lighter
// towards its edge.
constexpr int kShadowBlur = 3;
constexpr double kShadowAlpha = 0.8;

// One context is made on first use and shared by every render call. A function-local static is
// initialised once, even with concurrent first calls.
const ci::Context& displayContext()
{
    static const ci::Context context;
    return context;
}

// The layer's transform about its centre in Qt's coordinates (y down), placed at its centre.
QTransform qtTransform(const LayerGeometry& g, const geo::YFlip& flip)
{
    // Negating m12 and m21 conjugates the y-up transform with a y flip. A turn by θ in y-up space
    // becomes a turn by -θ in Qt's y-down space, while scale and mirroring keep their signs.
    const QTransform& t = g.transform;
    const QPointF centre = flip.toQt(g.position);
    return QTransform(t.m11(), -t.m12(), -t.m21(), t.m22(), centre.x(), centre.y());
}

// A y-up rectangle of the layer (from its bottom-left corner) in the centred Qt space.
QRectF centredQtRect(const geo::Rect& local, geo::Size layerSize)
{
    // Example: a layer of 100x50 and local {10, 5, 20, 10} give x = -40 and y = -20. The result is
    // {-40, 10, 20, 10}: the y-up span -20..-10 becomes the y-down span 10..20.
    const double x = local.origin.x - layerSize.width / 2;
    const double y = local.origin.y - layerSize.height / 2;
    return {x, -(y + local.size.height), local.size.width, local.size.height};
}

geo::Rect wholePoints(const geo::Rect& r)
{
    // Rounds outward to whole points. Example: {0.5, 1.2, 3.0, 2.0} becomes {0, 1, 4, 3}.
    const double x0 = std::floor(r.minX()), y0 = std::floor(r.minY());
    return {x0, y0, std::ceil(r.maxX()) - x0, std::ceil(r.maxY()) - y0};
}

void render(LayerContents& contents, const Picture& picture, geo::Size layerSize,
            const geo::Rect& local, double pixelRatio)
{
    // sx and sy turn layer points into picture pixels, so `from` is the same part of the picture.
    // The output gets one pixel per point times pixelRatio, and at least 1x1. Example: 100 points
    // at ratio 2 give 200 pixels.
    const double sx = picture.width() / layerSize.width;
    const double sy = picture.height() / layerSize.height;
    const ci::Rect from(local.origin.x * sx, local.origin.y * sy, local.size.width * sx,
                        local.size.height * sy);
    const QSize pixels(std::max(1, int(std::ceil(local.size.width * pixelRatio))),
                       std::max(1, int(std::ceil(local.size.height * pixelRatio))));
    contents.image = displayContext().renderScaled(ci::Image::fromPicture(picture), from, pixels);
    contents.localRect = local;
    contents.renderedFor = layerSize;
    contents.stale = false;
}

void drawShadow(QPainter& painter, const LayerGeometry& shown, const geo::YFlip& flip)
{
    // The body is the whole layer, centred like the picture itself, so the shadow follows the
    // layer's turn and offset. The offset is applied after the layer transform, so it moves in the
    // layer's own turned axes.
    const QRectF body = centredQtRect({0, 0, shown.size.width, shown.size.height}, shown.size);
    painter.save();
    painter.setTransform(qtTransform(shown, flip) *
                         QTransform::fromTranslate(kShadowOffset, kShadowOffset));
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing);
    // Rings of falling darkness stand in for the blur.
    for (int ring = kShadowBlur; ring >= 0; --ring) {
        const double alpha = kShadowAlpha / (kShadowBlur + 1);
        painter.setBrush(QColor::fromRgbF(0, 0, 0, static_cast<float>(alpha)));
        painter.drawRoundedRect(body.adjusted(-ring, -ring, ring, ring), ring, ring);
    }
    painter.restore();
}

} // namespace

// Each view corner is moved relative to the layer's centre, put through the inverse transform and
// shifted by half the size to the bottom-left origin. A turned layer needs all four corners, with
// their bounding box clipped to the layer. `!(x > 0)` also rejects NaN sizes.
geo::Rect visibleLocalRect(const LayerGeometry& g, const geo::Rect& viewBounds)
{
    if (!(g.size.width > 0) || !(g.size.height > 0))
        return {};
    bool invertible = false;
    const QTransform back = g.transform.inverted(&invertible);
    if (!invertible)
        return {};
    const geo::Rect layerBounds(0, 0, g.size.width, g.size.height);
    const QPointF corners[] = {{viewBounds.minX(), viewBounds.minY()},
                               {viewBounds.maxX(), viewBounds.minY()},
                               {viewBounds.maxX(), viewBounds.maxY()},
                               {viewBounds.minX(), viewBounds.maxY()}};
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const QPointF& corner : corners) {
        const QPointF local = back.map(corner - QPointF(g.position.x, g.position.y)) +
                              QPointF(g.size.width / 2, g.size.height / 2);
        x0 = std::min(x0, local.x());
        y0 = std::min(y0, local.y());
        x1 = std::max(x1, local.x());
        y1 = std::max(y1, local.y());
    }
    return geo::Rect(x0, y0, x1 - x0, y1 - y0).intersected(layerBounds);
}

void update(LayerContents& contents, const Picture& picture, const LayerGeometry& model,
            const geo::Rect& viewBounds, double pixelRatio)
{
    // A null picture leaves empty contents marked fresh, so a later update does not keep asking to
    // render.
    if (picture.isNull()) {
        contents = {};
        contents.stale = false;
        return;
    }
    const geo::Rect visible = visibleLocalRect(model, viewBounds);
    // When nothing is visible, the contents stay as they are, stale or not, until part of the
    // layer comes into view.
    if (visible.isEmpty())
        return;
    const bool holdsVisible = !contents.image.isNull() && contents.renderedFor == model.size &&
                              contents.localRect.contains(visible);
    if (!contents.stale && holdsVisible)
        return;
    const geo::Rect layerBounds(0, 0, model.size.width, model.size.height);
    // The render area is the visible part grown by a quarter of the view on each side, rounded
    // outward and clipped to the layer. Example: an 800x600 view adds 200 points left and right
    // and 150 above and below.
    const geo::Rect wanted = wholePoints(visible.insetBy(-viewBounds.size.width * kMarginShare,
                                                         -viewBounds.size.height * kMarginShare))
                                 .intersected(layerBounds);
    render(contents, picture, model.size, wanted.isEmpty() ? visible : wanted, pixelRatio);
}

void draw(QPainter& painter, const LayerContents& contents, const LayerGeometry& shown,
          const geo::YFlip& flip)
{
    // A zero or NaN size on either side would make the stretch factors below meaningless, so
    // nothing is drawn.
    if (contents.image.isNull() || !(contents.renderedFor.width > 0) ||
        !(contents.renderedFor.height > 0) || !(shown.size.width > 0) || !(shown.size.height > 0))
        return;
    painter.save();
    // Opacity is set before the shadow, so a fading layer fades its shadow with it. The outer save
    // and restore undo this opacity.
    painter.setOpacity(shown.opacity);
    drawShadow(painter, shown, flip);
    // While the shown size differs from the size rendered for, the kept pixels are stretched.
    // Example: rendered for a width of 200 and shown at 300 gives kx = 1.5, so a local x of 20 is
    // drawn at 30.
    const double kx = shown.size.width / contents.renderedFor.width;
    const double ky = shown.size.height / contents.renderedFor.height;
    const geo::Rect& r = contents.localRect;
    const geo::Rect stretched(r.origin.x * kx, r.origin.y * ky, r.size.width * kx,
                              r.size.height * ky);
    painter.setTransform(qtTransform(shown, flip));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(centredQtRect(stretched, shown.size), contents.image);
    painter.restore();
}

} // namespace PictureLayerContents
