// Cursors from skin images (see the header).
#include "kit/SkinCursor.h"

#include "kit/SkinImage.h"

#include <QGuiApplication>
#include <QPixmap>

namespace SkinCursor {

qreal devicePixelRatio()
{
    return qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
}

QCursor fromImage(const QImage& image, QPointF hotSpot)
{
    // The pixmap keeps the image's ratio; Qt reads the hot spot in points.
    return QCursor(QPixmap::fromImage(image), int(hotSpot.x()), int(hotSpot.y()));
}

QCursor named(const QString& name, const QCursor& fallback, std::optional<QPointF> hotSpot,
              qreal ratio)
{
    const SkinImage art = SkinImage::named(name);
    if (art.isNull())
        return fallback;
    QImage image = art.toImage(ratio);
    image.setDevicePixelRatio(ratio);
    const QSizeF size = art.size();
    return fromImage(image, hotSpot.value_or(QPointF(size.width() / 2, size.height() / 2)));
}

} // namespace SkinCursor
