// HelpMovieView: a new frame is only kept and the view repainted; the conversion to an image
// happens when the view paints, so the player's streaming thread, which waits for the frame to be
// taken, is never held up by it. The converter sets itself up (a graphics context, shaders) on
// its first use, which takes long enough under software rendering to make the player give up
// on the first frame: that first use happens when the view is made, before any movie plays.
#include "export/HelpMovieView.h"

#include <QPainter>
#include <QVideoFrame>
#include <QVideoSink>

#include <cstring>

namespace {

void prepareFrameConversion()
{
    static const bool prepared = [] {
        QVideoFrame frame(QVideoFrameFormat(QSize(2, 2), QVideoFrameFormat::Format_YUV420P));
        if (frame.map(QVideoFrame::WriteOnly)) {
            for (int plane = 0; plane < frame.planeCount(); ++plane)
                std::memset(frame.bits(plane), 0x80, std::size_t(frame.mappedBytes(plane)));
            frame.unmap();
        }
        return !frame.toImage().isNull();
    }();
    (void)prepared;
}

} // namespace

HelpMovieView::HelpMovieView(QWidget* parent) : QWidget(parent), sink_(new QVideoSink(this))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    prepareFrameConversion();
    connect(sink_, &QVideoSink::videoFrameChanged, this, &HelpMovieView::showFrame);
}

void HelpMovieView::clear()
{
    pendingFrame_ = QVideoFrame();
    frame_ = QImage();
    update();
}

void HelpMovieView::showFrame(const QVideoFrame& frame)
{
    if (!frame.isValid())
        return;
    pendingFrame_ = frame;
    update();
}

QRectF HelpMovieView::fittedRect(QSizeF frameSize, QSizeF viewSize)
{
    if (frameSize.isEmpty() || viewSize.isEmpty())
        return {};
    const QSizeF fitted = frameSize.scaled(viewSize, Qt::KeepAspectRatio);
    return {
        QPointF((viewSize.width() - fitted.width()) / 2, (viewSize.height() - fitted.height()) / 2),
        fitted};
}

void HelpMovieView::paintEvent(QPaintEvent*)
{
    if (pendingFrame_.isValid()) {
        frame_ = pendingFrame_.toImage();
        pendingFrame_ = QVideoFrame();
    }
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (frame_.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(fittedRect(frame_.size(), size()), frame_);
}
