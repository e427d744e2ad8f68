// Skin images: vector art from the compiled-in resources, drawn clipped to their target because
// the skin's nine-part and three-part pieces are cut from larger drawings by their view boxes.
#include "kit/SkinImage.h"

#include "platform/foundation/Bundle.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

// The shared base for the three kinds of art. The name is filled in only by loadNamed, so images
// made from bitmaps or functions report an empty name.
struct SkinImage::Source {
    virtual ~Source() = default;
    virtual QSizeF size() const = 0;
    virtual void draw(QPainter& painter, const QRectF& target) const = 0;
    QString name;
};

namespace {

class SvgSource final : public SkinImage::Source {
public:
    // The renderer parses the file here, and isValid reports whether that parse succeeded.
    explicit SvgSource(const QString& path) : renderer_(path) {}
    bool isValid() const { return renderer_.isValid(); }
    QSizeF size() const override { return renderer_.defaultSize(); }
    void draw(QPainter& painter, const QRectF& target) const override
    {
        renderer_.render(&painter, target);
    }

private:
    // QSvgRenderer::render is not const, though drawing does not change what it draws.
    mutable QSvgRenderer renderer_;
};

class RasterSource final : public SkinImage::Source {
public:
    // size_ may differ from the bitmap's pixel size, because draw stretches the bitmap to whatever
    // target it gets.
    RasterSource(QImage image, QSizeF size) : image_(std::move(image)), size_(size) {}
    QSizeF size() const override { return size_; }
    void draw(QPainter& painter, const QRectF& target) const override
    {
        // This hint stays set on the painter only until the restore in SkinImage::draw.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image_);
    }

private:
    QImage image_;
    QSizeF size_;
};

class ComposedSource final : public SkinImage::Source {
public:
    ComposedSource(QSizeF size, SkinImage::DrawFunction draw) : size_(size), draw_(std::move(draw))
    {
    }
    QSizeF size() const override { return size_; }
    void draw(QPainter& painter, const QRectF& target) const override { draw_(painter, target); }

private:
    QSizeF size_;
    SkinImage::DrawFunction draw_;
};

// An SVG wins when it exists and parses. Otherwise the PNG of the same name is tried, and nullptr
// means neither could be loaded.
std::shared_ptr<const SkinImage::Source> loadNamed(const QString& name)
{
    const QString svgPath =
        Bundle::pathForResource(name, QStringLiteral("svg"), QStringLiteral("skin"));
    if (!svgPath.isEmpty()) {
        auto svg = std::make_shared<SvgSource>(svgPath);
        if (svg->isValid()) {
            svg->name = name;
            return svg;
        }
    }
    const QString pngPath =
        Bundle::pathForResource(name, QStringLiteral("png"), QStringLiteral("skin"));
    const QImage png(pngPath);
    if (pngPath.isEmpty() || png.isNull())
        return nullptr;
    // A PNG's natural size is its pixel size, so one pixel counts as one point.
    auto raster = std::make_shared<RasterSource>(png, QSizeF(png.size()));
    raster->name = name;
    return raster;
}

} // namespace

SkinImage SkinImage::named(const QString& name)
{
    // Misses are remembered too: the resources are compiled in and never change.
    static QHash<QString, std::shared_ptr<const Source>> cache;
    const auto found = cache.constFind(name);
    if (found != cache.constEnd())
        return SkinImage(*found);
    // An empty name is cached as null without asking the bundle.
    auto source = name.isEmpty() ? nullptr : loadNamed(name);
    // A null result is stored too, so later lookups of a missing name are answered from the cache.
    cache.insert(name, source);
    return SkinImage(std::move(source));
}

SkinImage SkinImage::fromImage(const QImage& image, QSizeF size)
{
    if (image.isNull())
        return {};
    return SkinImage(
        std::make_shared<RasterSource>(image, size.isEmpty() ? QSizeF(image.size()) : size));
}

SkinImage SkinImage::composed(QSizeF size, DrawFunction draw)
{
    // An empty function yields the null image, so a ComposedSource always has something to call.
    if (!draw)
        return {};
    return SkinImage(std::make_shared<ComposedSource>(size, std::move(draw)));
}

QSizeF SkinImage::size() const
{
    return source_ ? source_->size() : QSizeF();
}

QString SkinImage::name() const
{
    return source_ ? source_->name : QString();
}

void SkinImage::draw(QPainter& painter, const QRectF& target, qreal opacity) const
{
    // Nothing is drawn when there is no art, the target is empty, or the opacity is zero or less.
    if (!source_ || target.isEmpty() || opacity <= 0.0)
        return;
    // save and restore undo the clip, opacity and composition mode set below, and any render hint
    // a source sets.
    painter.save();
    // IntersectClip narrows any clip the caller already set instead of replacing it.
    painter.setClipRect(target, Qt::IntersectClip);
    // The opacities multiply, so an image at 0.5 drawn with a painter already at 0.5 ends up at
    // 0.25.
    painter.setOpacity(painter.opacity() * opacity);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    source_->draw(painter, target);
    painter.restore();
}

QImage SkinImage::toImage(qreal scale) const
{
    if (!source_)
        return {};
    // For example, a size of 10.3 by 6 at scale 2 gives 20.6 by 12, and the bitmap becomes 21 by
    // 12 pixels. The minimum of 1 keeps an empty size from making a null QImage.
    const QSizeF natural = size() * scale;
    QImage image(qMax(1, qCeil(natural.width())), qMax(1, qCeil(natural.height())),
                 QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before drawing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The art fills only the unrounded rectangle, so the extra pixel column added by rounding up
    // stays transparent.
    draw(painter, QRectF(QPointF(0, 0), natural));
    return image;
}
