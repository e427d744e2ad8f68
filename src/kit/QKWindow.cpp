// The plain kit window.
#include "kit/QKWindow.h"

#include "kit/TextEditingClickMonitor.h"
#include "kit/WindowChrome.h"

#include <QPainter>

QKWindow::QKWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // Parented to the window, so it lives as long as the window.
    clickMonitor_ = new TextEditingClickMonitor(this);
}

void QKWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Repaints the whole window with its bottom border on every paint.
    WindowChrome::paintBackground(painter, rect(), kBottomContentBorder);
}
