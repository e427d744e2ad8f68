// A picture of the before-and-after view.
#include "app/compare/CompareImageView.h"

#include <QPainter>

CompareImageView::CompareImageView(QWidget* parent) : QWidget(parent)
{
    // With a translucent background, the parts of the view the image does not cover show whatever
    // is behind it.
    setAttribute(Qt::WA_TranslucentBackground);
}

void CompareImageView::setImage(const QImage& image)
{
    image_ = image;
    update();
}

QSize CompareImageView::pixelSize() const
{
    return size() * devicePixelRatioF();
}

void CompareImageView::paintEvent(QPaintEvent*)
{
    if (image_.isNull())
        return;
    // The image's size in logical pixels. For example, a 400x300 copy at ratio 2 is 200x150, which
    // draws unscaled in a view at least that big; a larger image is scaled down proportionally.
    // Either way it is centred.
    const QSizeF logical = QSizeF(image_.size()) / devicePixelRatioF();
    const QSizeF shown = logical.width() <= width() && logical.height() <= height()
                             ? logical
                             : logical.scaled(size(), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2),
                        shown);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image_);
}
