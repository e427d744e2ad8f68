// The control around a twelve-spoke cell.
#include "kit/IndeterminateProgressControl.h"

#include <QPainter>

#include <cmath>

IndeterminateProgressControl::IndeterminateProgressControl(QWidget* parent) : QWidget(parent)
{
    // Clicks pass through to whatever lies under the indicator.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void IndeterminateProgressControl::advance()
{
    // fmod keeps the phase in [0, 1), so it wraps instead of growing.
    cell_.setDoubleValue(std::fmod(cell_.doubleValue() + 1.0 / 12.0, 1.0));
    update();
}

void IndeterminateProgressControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Drawn over the whole widget with the default y-down flag.
    cell_.drawWithFrame(painter, rect());
}
