// WindowController: the window's close event is watched rather than overridden, so that any
// top-level widget can be a controller's window.
#include "kit/WindowController.h"

#include "platform/foundation/Dispatch.h"

#include <QEvent>
#include <QPointer>

WindowController::WindowController(QObject* parent) : QObject(parent)
{
}

WindowController::~WindowController()
{
    if (window_)
        window_->removeEventFilter(this);
}

QWidget* WindowController::window()
{
    if (!window_) {
        // The window is built only on the first call; the close filter is installed before
        // windowDidLoad, which runs once per built window.
        window_ = makeWindow();
        window_->installEventFilter(this);
        windowDidLoad();
    }
    return window_.get();
}

void WindowController::showWindow()
{
    QWidget* shown = window();
    shown->show();
    shown->raise();
    shown->activateWindow();
}

void WindowController::orderOut()
{
    if (window_)
        window_->hide();
}

void WindowController::close()
{
    if (window_)
        window_->close();
}

void WindowController::reportRelease(bool fromModalRepresentation)
{
    // Deferred to the event loop so the delegate can destroy the controller outside the close
    // event that led here; the QPointer turns the call into nothing if the controller is gone by
    // then.
    Dispatch::main().async([self = QPointer<WindowController>(this), fromModalRepresentation] {
        if (self && self->delegate())
            self->delegate()->tlWindowControllerWantsRelease(self, fromModalRepresentation);
    });
}

bool WindowController::eventFilter(QObject* watched, QEvent* event)
{
    // Only a close of the visible window calls windowWillClose, so closing one already hidden by
    // orderOut does not report again; the base filter returns false, so the close itself goes on.
    if (watched == window_.get() && event->type() == QEvent::Close && window_->isVisible())
        windowWillClose();
    return QObject::eventFilter(watched, event);
}
