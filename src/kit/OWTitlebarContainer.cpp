// The title bar container. Its children (the title bar view) follow its size.
#include "kit/OWTitlebarContainer.h"

#include <QMouseEvent>
#include <QWindow>

OWTitlebarContainer::OWTitlebarContainer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("titlebarContainer"));
}

void OWTitlebarContainer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // After every resize, each widget child is stretched over the whole container, which is how
    // the title bar view follows its size; non-widget children are skipped.
    for (QObject* child : children()) {
        if (child->isWidgetType())
            static_cast<QWidget*>(child)->setGeometry(rect());
    }
}

void OWTitlebarContainer::mousePressEvent(QMouseEvent* event)
{
    // Only a left press starts a drag, and movingItself_ is cleared so each new drag first asks
    // the window manager again.
    dragging_ = event->button() == Qt::LeftButton;
    movingItself_ = false;
    lastGlobalPosition_ = event->globalPosition();
    event->accept();
}

void OWTitlebarContainer::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!dragging_ && (event->buttons() & Qt::LeftButton)) {
        // The press went to the title bar view, which passes the drag on.
        dragging_ = true;
        // This move only records the base position; the window starts moving on the next event.
        lastGlobalPosition_ = event->globalPosition();
        return;
    }
    if (!dragging_)
        return;
    if (!movingItself_) {
        QWindow* handle = window()->windowHandle();
        // When the platform accepts the system move, it runs the drag itself and this widget stops
        // tracking until the next press.
        if (handle && handle->startSystemMove()) {
            dragging_ = false;
            return;
        }
        movingItself_ = true;
    }
    // Fallback: the window moves by the pointer's travel since the last event, e.g. from (100,40)
    // to (105,42) moves it by (5,2).
    const QPointF delta = event->globalPosition() - lastGlobalPosition_;
    lastGlobalPosition_ = event->globalPosition();
    window()->move(window()->pos() + delta.toPoint());
}

void OWTitlebarContainer::mouseReleaseEvent(QMouseEvent* event)
{
    // Release ends either mode, so the next drag starts fresh.
    dragging_ = false;
    movingItself_ = false;
    event->accept();
}
