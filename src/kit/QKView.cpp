// The skinned background view. The skins are drawn into the whole view on every paint, not only
// into the region being repainted, so that a partial update never stretches a frame into a
// fragment of the view.
#include "kit/QKView.h"

#include "platform/foundation/NotificationCenter.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// The nine names run row by row from the top, left to right within a row; types 1, 4 and 5 repeat
// the centre names in the right column.
QStringList skinImageNames(int type)
{
    switch (type) {
    case 1:
        return {"adj_left_top",    "adj_center_top",    "adj_center_top",
                "adj_left_center", "adj_center_center", "adj_center_center",
                "adj_left_bottom", "adj_center_bottm",  "adj_center_bottm"};
    case 2:
        return {"dialog_left_top",    "dialog_center_top",    "dialog_right_top",
                "dialog_left_center", "dialog_center_center", "dialog_right_center",
                "dialog_left_bottom", "dialog_center_bottom", "dialog_right_bottom"};
    case 3:
        return {
            "notification_left_top",    "notification_center_top",    "notification_right_top",
            "notification_left_center", "notification_center_center", "notification_right_center",
            "notification_left_bottom", "notification_center_bottom", "notification_right_bottom"};
    case 4:
        return {"adj_left_top_s",  "adj_center_top_s",  "adj_center_top_s",
                "adj_left_center", "adj_center_center", "adj_center_center",
                "adj_left_bottom", "adj_center_bottm",  "adj_center_bottm"};
    case 5:
        return {"drawing_left_center", "drawing_center_center", "drawing_center_center",
                "drawing_left_center", "drawing_center_center", "drawing_center_center",
                "drawing_left_center", "drawing_center_center", "drawing_center_center"};
    // Any type outside 1 to 5 gives an empty list, which drawBackground never asks for.
    default:
        return {};
    }
}

} // namespace

QKView::QKView(QWidget* parent) : QWidget(parent)
{
    // With no focus policy, neither a click on the background nor Tab moves the keyboard focus
    // into the view.
    setFocusPolicy(Qt::NoFocus);
}

void QKView::setType(int type)
{
    // Setting the current type again returns before update(), so it causes no repaint.
    if (type == type_)
        return;
    type_ = type;
    update();
}

void QKView::setBackgroundColor(const QColor& color)
{
    backgroundColor_ = color;
    update();
}

void QKView::setPatternImageName(const QString& name)
{
    patternImageName_ = name;
    update();
}

void QKView::setBackgroundImage(const SkinImage& image)
{
    backgroundImage_ = image;
    update();
}

void QKView::setBackgroundImageName(const QString& name)
{
    backgroundImageName_ = name;
    update();
}

SkinDrawing::NineParts QKView::skinParts(int type)
{
    return SkinDrawing::nineParts(skinImageNames(type));
}

void QKView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawBackground(painter);
}

void QKView::drawBackground(QPainter& painter)
{
    // Every layer fills rect(), the whole view, and not the event's region.
    const QRectF bounds = rect();
    // The named image is loaded only while no image is held, so it is loaded once and then kept.
    if (backgroundImage_.isNull() && !backgroundImageName_.isEmpty())
        backgroundImage_ = SkinImage::named(backgroundImageName_);
    backgroundImage_.draw(painter, bounds);
    if (!patternImageName_.isEmpty()) {
        // The pattern's tiling is anchored at the view's bottom-left corner; a NoBrush result
        // fills nothing.
        const QBrush pattern = SkinDrawing::patternBrush(patternImageName_, bounds.bottomLeft());
        if (pattern.style() != Qt::NoBrush)
            painter.fillRect(bounds, pattern);
    }
    // The colour is painted over the image and pattern, so an opaque colour hides both.
    if (backgroundColor_.isValid())
        painter.fillRect(bounds, backgroundColor_);
    // The frame skin is painted last, on top of every other layer.
    if (type_ >= 1 && type_ <= 5)
        SkinDrawing::drawNinePart(painter, bounds, skinParts(type_));
}

void QKView::mousePressEvent(QMouseEvent* event)
{
    // Posted on every press, before the event is accepted.
    NotificationCenter::defaultCenter().post(kCloseCompareIfNeedNotification);
    // Accepting stops the press from reaching the parent widgets.
    event->accept();
}

void QKView::mouseMoveEvent(QMouseEvent* event)
{
    // Moves and releases are accepted too, so a parent never gets half of a click.
    event->accept();
}

void QKView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}
