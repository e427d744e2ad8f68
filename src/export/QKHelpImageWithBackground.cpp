// QKHelpImageWithBackground: one nine-part drawing.
#include "export/QKHelpImageWithBackground.h"

#include <QPainter>

// The nine images are fetched once, here, in partNames' order.
QKHelpImageWithBackground::QKHelpImageWithBackground(QWidget* parent)
    : QWidget(parent), parts_(SkinDrawing::nineParts(partNames()))
{
}

const QStringList& QKHelpImageWithBackground::partNames()
{
    static const QStringList names{"help_top_left",    "help_top_center",    "help_top_right",
                                   "help_center_left", "help_center_center", "help_center_right",
                                   "help_bottom_left", "help_bottom_center", "help_bottom_right"};
    return names;
}

void QKHelpImageWithBackground::setAlphaValue(qreal alpha)
{
    // No range check is made. update() schedules a repaint so the new alpha shows at the next
    // paint.
    alpha_ = alpha;
    update();
}

void QKHelpImageWithBackground::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The nine parts are stretched over the whole widget rectangle.
    SkinDrawing::drawNinePart(painter, rect(), parts_, alpha_);
}
