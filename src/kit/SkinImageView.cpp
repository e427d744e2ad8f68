// An image view for skin images.
#include "kit/SkinImageView.h"

#include <QPainter>

SkinImageView::SkinImageView(QWidget* parent) : QWidget(parent)
{
    // Clicks pass through to the widget underneath, so a button beneath an icon or arrow still
    // gets the press.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

SkinImageView::SkinImageView(const SkinImage& image, QWidget* parent) : SkinImageView(parent)
{
    setImage(image);
}

void SkinImageView::setImage(const SkinImage& image)
{
    if (image == image_)
        return;
    image_ = image;
    update();
}

void SkinImageView::setAlphaValue(qreal alpha)
{
    // Clamped first, so setting 1.5 while alpha is already 1.0 stores nothing and repaints
    // nothing.
    alpha = qBound(0.0, alpha, 1.0);
    if (qFuzzyCompare(alpha, alpha_))
        return;
    alpha_ = alpha;
    update();
}

void SkinImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    image_.draw(painter, rect(), alpha_);
}
