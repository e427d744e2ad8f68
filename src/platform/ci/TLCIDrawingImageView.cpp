// Painting a frame on the CPU: the dirty part of the visible rectangle is rendered by the view's
// context and blitted with QPainter.
#include "platform/ci/TLCIDrawingImageView.h"

#include "platform/ui/YFlip.h"

#include <QPaintEvent>
#include <QPainter>

TLCIDrawingImageView::TLCIDrawingImageView(QWidget* parent)
    : QWidget(parent), CIDrawingSurface(static_cast<QWidget&>(*this))
{
}

void TLCIDrawingImageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Printing draws nothing.
    if (painter.device()->devType() == QInternal::Printer)
        return;
    const std::optional<Frame> frame = frameToDraw();
    if (!frame)
        return;
    const geo::YFlip flip = geo::YFlip::inside(*this);
    // The Qt paint rectangle is y-down; it is flipped into the y-up view rectangle that
    // renderFrame takes.
    const geo::Rect dirty = flip.fromQt(QRectF(event->rect()));
    // Only the event's rectangle is rendered, at the widget's pixel ratio, through the context
    // kept across paints.
    const std::optional<Blit> blit = renderFrame(context_, *frame, dirty, devicePixelRatioF());
    if (!blit)
        return;
    // The clip stops a blit target larger than the event rectangle from painting past it.
    painter.setClipRect(event->rect());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, blit->smooth);
    // The y-up target is flipped back to Qt coordinates.
    painter.drawImage(flip.toQt(blit->target), blit->pixels);
}

void TLCIDrawingImageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const geo::Rect newBounds = bounds();
    // Resizes can repeat the same bounds; viewBoundsDidChange is sent only on a change.
    if (newBounds == lastBounds_)
        return;
    lastBounds_ = newBounds;
    viewBoundsDidChange(newBounds);
}
