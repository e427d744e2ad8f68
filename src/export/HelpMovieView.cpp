// HelpMovieView: each new frame is converted once and the view repainted.
#include "export/HelpMovieView.h"

#include <QPainter>
#include <QVideoFrame>
#include <QVideoSink>

HelpMovieView::HelpMovieView(QWidget* parent) : QWidget(parent), sink_(new QVideoSink(this))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(sink_, &QVideoSink::videoFrameChanged, this, &HelpMovieView::showFrame);
}

void HelpMovieView::clear()
{
    frame_ = QImage();
    update();
}

void HelpMovieView::showFrame(const QVideoFrame& frame)
{
    if (!frame.isValid())
        return;
    frame_ = frame.toImage();
    update();
}

QRectF HelpMovieView::fittedRect(QSizeF frameSize, QSizeF viewSize)
{
    if (frameSize.isEmpty() || viewSize.isEmpty())
        return {};
    const QSizeF fitted = frameSize.scaled(viewSize, Qt::KeepAspectRatio);
    return {QPointF((viewSize.width() - fitted.width()) / 2, (viewSize.height() - fitted.height()) / 2), fitted};
}

void HelpMovieView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (frame_.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(fittedRect(frame_.size(), size()), frame_);
}
