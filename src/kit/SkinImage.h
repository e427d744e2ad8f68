#pragma once
// An interface image looked up by name among the skin's resources (resources/skin/<name>.svg, or
// .png), or an image composed in code from other skin images. Images are vector art drawn at any
// size; a missing image is a null SkinImage that draws nothing, so a control with a misspelt or
// absent image simply shows less. Sizes are in points (one point is one device-independent pixel).
//
//   const SkinImage close = SkinImage::named("close");
//   close.draw(painter, QRectF(7, 3, 12, 12));
//
// Images are shared values: copies draw the same art, and two images compare equal when they are
// the same image. Use them on the GUI thread only.
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

class QPainter;

class SkinImage {
public:
    using DrawFunction = std::function<void(QPainter&, const QRectF&)>;

    // The null image.
    SkinImage() = default;

    // The skin image of that name; null when the skin has none. Looked up once per name.
    static SkinImage named(const QString& name);
    // True when the skin has an image of that name.
    static bool exists(const QString& name) { return !named(name).isNull(); }
    // A bitmap as an image of the given size in points (the bitmap's own size when empty).
    static SkinImage fromImage(const QImage& image, QSizeF size = {});
    // An image of the given natural size drawn by a function into whatever rectangle it is given.
    static SkinImage composed(QSizeF size, DrawFunction draw);

    bool isNull() const { return !source_; }
    explicit operator bool() const { return !isNull(); }
    // The natural size in points; empty for the null image.
    QSizeF size() const;
    // The skin name for named images; empty otherwise.
    QString name() const;

    // Draws the whole image stretched into target (nothing for the null image), source-over, at
    // the given opacity; nothing is drawn outside target.
    void draw(QPainter& painter, const QRectF& target, qreal opacity = 1.0) const;
    // A bitmap of the image at its natural size times scale (premultiplied ARGB, transparent
    // around the art); a null QImage for the null image.
    QImage toImage(qreal scale = 1.0) const;

    bool operator==(const SkinImage& other) const { return source_ == other.source_; }
    bool operator!=(const SkinImage& other) const { return !(*this == other); }

    struct Source;

private:
    explicit SkinImage(std::shared_ptr<const Source> source) : source_(std::move(source)) {}
    std::shared_ptr<const Source> source_;
};
