// The canvas-drawn brush ring for rings larger than a cursor.
#include "canvas/BrushRingOverlay.h"

#include "platform/ui/YFlip.h"

#include <QPainter>

BrushRingOverlay::BrushRingOverlay(QWidget* canvas) : QWidget(canvas)
{
    // The overlay lets mouse events through, so the canvas under it still receives every press and
    // drag.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

QRect BrushRingOverlay::ringRect() const
{
    if (ring_.isNull())
        return {};
    const QSizeF size = ring_.deviceIndependentSize();
    // The centre is stored in the canvas's flipped coordinates and converted here to the widget's
    // top-left origin.
    const QPointF centre = geo::YFlip::inside(*this).toQt(centre_);
    // The rect is centred on the point and uses the image's device-independent size, so a high-DPI
    // ring covers its logical size. toAlignedRect rounds the rect outward.
    return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(),
                  size.height())
        .toAlignedRect();
}

void BrushRingOverlay::setRing(const QImage& ring)
{
    // Both the old rect and the new one are invalidated, so the previous ring is erased and the
    // new one is drawn.
    update(ringRect());
    ring_ = ring;
    update(ringRect());
}

void BrushRingOverlay::setCentre(geo::Point centre)
{
    // An unchanged centre triggers no repaint.
    if (centre == centre_)
        return;
    update(ringRect());
    centre_ = centre;
    update(ringRect());
}

void BrushRingOverlay::paintEvent(QPaintEvent*)
{
    if (ring_.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(ringRect().topLeft(), ring_);
}
