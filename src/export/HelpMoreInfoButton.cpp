// HelpMoreInfoButton: the title drawn in an underlined font.
#include "export/HelpMoreInfoButton.h"

#include "kit/SkinFont.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

QFont linkFont()
{
    QFont font = SkinFont::font(12);
    font.setUnderline(true);
    return font;
}

} // namespace

HelpMoreInfoButton::HelpMoreInfoButton(QWidget* parent) : QAbstractButton(parent)
{
    // The font is set on the widget so that sizeHint and paintEvent measure and draw with the same
    // underlined font.
    setFont(linkFont());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void HelpMoreInfoButton::setTitle(const QString& title)
{
    setText(title);
    // The width follows the title, so layouts are told to ask sizeHint again.
    updateGeometry();
    update();
}

QSize HelpMoreInfoButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Two points are added on each axis, then rounded: an advance of 70.3 and a height of 14.2
    // give QSizeF(72.3, 16.2), which becomes 72 by 16.
    return QSizeF(metrics.horizontalAdvance(text()) + 2, metrics.height() + 2).toSize();
}

void HelpMoreInfoButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(linkColor());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
}
