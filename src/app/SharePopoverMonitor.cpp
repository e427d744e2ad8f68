// The share popover's watch for presses outside it and for the application going inactive.
#include "app/SharePopoverMonitor.h"

#include <QApplication>
#include <QMouseEvent>

SharePopoverMonitor::SharePopoverMonitor()
{
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            &SharePopoverMonitor::applicationStateChanged);
}

SharePopoverMonitor::~SharePopoverMonitor()
{
    stop();
}

void SharePopoverMonitor::start(QWidget* popover, QWidget* anchor, std::function<void()> outside)
{
    // Stopping first means a replaced watch's callback never runs and its filter is removed before
    // the new one is installed.
    stop();
    popover_ = popover;
    anchor_ = anchor;
    outside_ = std::move(outside);
    qApp->installEventFilter(this);
}

void SharePopoverMonitor::stop()
{
    // The monitor may outlive the application object, in which case there is no filter left to
    // remove.
    if (qApp)
        qApp->removeEventFilter(this);
    outside_ = {};
    popover_ = nullptr;
    anchor_ = nullptr;
}

bool SharePopoverMonitor::eventFilter(QObject* watched, QEvent* event)
{
    // Every event is passed on unchanged, including presses that fire.
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType())
        return false;
    const auto& press = static_cast<const QMouseEvent&>(*event);
    // Presses with other buttons never close the popover.
    if (press.button() == Qt::LeftButton && !isOn(popover_, press) && !isOn(anchor_, press))
        fire();
    return false;
}

bool SharePopoverMonitor::isOn(const QWidget* widget, const QMouseEvent& press) const
{
    if (!widget || !widget->isVisible())
        return false;
    const QPointF local = widget->mapFromGlobal(press.globalPosition());
    return QRectF(widget->rect()).contains(local);
}

void SharePopoverMonitor::applicationStateChanged(Qt::ApplicationState state)
{
    // Both Inactive and Hidden count as leaving.
    if (state != Qt::ApplicationActive)
        fire();
}

void SharePopoverMonitor::fire()
{
    if (!outside_)
        return;
    // The callback is moved out and the watch stopped before it runs. A callback that starts a new
    // watch keeps it, and a second trigger finds nothing to run.
    const std::function<void()> outside = std::move(outside_);
    stop();
    outside();
}
