// The frameless transparent window.
#include "kit/TLTitleBarLessWindow.h"

TLTitleBarLessWindow::TLTitleBarLessWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    // Unpainted areas stay see-through, so the panel's own drawing gives the window its shape.
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}
