// The dialog button's images are composed from the skin's "btn_*" parts at the button's width, so
// they stay sharp at any size; the title is drawn over them in the kit's font.
#include "kit/QKDialogButton.h"

#include "kit/SkinDrawing.h"
#include "kit/SkinFont.h"

#include <QPainter>
#include <QShortcut>

namespace {
// Size of the title, in points.
constexpr double kTitlePointSize = 13.0;
// How far the title is raised from the vertical centre, in points.
constexpr double kTitleBaselineOffset = 2.0;
// Alpha of the whole button while disabled.
constexpr double kDisabledAlpha = 0.5;
} // namespace

QKDialogButton::QKDialogButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    validateTitle();
}

void QKDialogButton::setButtonSizeType(int type)
{
    buttonSizeType_ = type;
    validateImages();
}

SkinImage QKDialogButton::skinImage(double height, double alpha) const
{
    const bool big = buttonSizeType_ != 0;
    const auto parts =
        big ? SkinDrawing::threeParts("btn_left_big", "btn_center_big", "btn_right_big")
            : SkinDrawing::threeParts("btn_left", "btn_center", "btn_right");
    return SkinImage::composed(
        QSizeF(width(), height), [parts, alpha](QPainter& painter, const QRectF& rect) {
            SkinDrawing::drawThreePart(painter, rect, parts, Qt::Horizontal, alpha);
        });
}

void QKDialogButton::validateImages()
{
    const double height = buttonSizeType_ == 0 ? kNormalHeight : kBigHeight;
    image_ = skinImage(height, 1.0);
    alternateImage_ = skinImage(height, kPressedAlpha);
    update();
}

void QKDialogButton::validateTitle()
{
    title_.font = SkinFont::font(kTitlePointSize);
    title_.color = Qt::white;
    title_.alignment = Qt::AlignHCenter;
    title_.baselineOffset = kTitleBaselineOffset;
    update();
}

void QKDialogButton::setTitle(const QString& title)
{
    title_.text = title;
    setText(title);
    validateTitle();
}

void QKDialogButton::setKeyEquivalent(const QKeySequence& key)
{
    delete shortcut_.data();
    if (key.isEmpty())
        return;
    shortcut_ = new QShortcut(
        key, this, this,
        [this] {
            if (isVisible() && isEnabled())
                click();
        },
        Qt::WindowShortcut);
}

QKeySequence QKDialogButton::keyEquivalent() const
{
    return shortcut_ ? shortcut_->key() : QKeySequence();
}

void QKDialogButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(kDisabledAlpha);
    const SkinImage& shown = isDown() ? alternateImage_ : image_;
    const QSizeF imageSize = shown.size();
    shown.draw(painter, QRectF(QPointF(0, 0), imageSize));
    title_.drawCentred(painter,
                       QRectF(QPointF(0, 0), imageSize.isEmpty() ? QSizeF(size()) : imageSize));
}

void QKDialogButton::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    validateImages();
}
