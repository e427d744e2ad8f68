// Waiting for the main window to be free (see the header).
#include "app/instance/SheetWaiter.h"

#include "kit/WindowSheet.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

SheetWaiter::SheetWaiter(std::function<QWidget*()> window, QObject* parent)
    : QObject(parent), window_(std::move(window))
{
}

QWidget* SheetWaiter::obstacle(const QWidget* window)
{
    // An active modal widget blocks any window, so it is checked before the window's sheet.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    // With no window yet, only a modal widget can be in the way.
    return window ? WindowSheet::attachedSheet(window) : nullptr;
}

void SheetWaiter::runWhenFree(std::function<void()> work)
{
    pending_.push_back(std::move(work));
    lookAgainSoon();
}

void SheetWaiter::lookAgainSoon()
{
    // Calls within one turn collapse into a single scheduled look.
    if (lookScheduled_)
        return;
    lookScheduled_ = true;
    // With this as the context, the timer's look is dropped if the waiter is destroyed first.
    QTimer::singleShot(0, this, [this] {
        lookScheduled_ = false;
        look();
    });
}

void SheetWaiter::look()
{
    // While an obstacle is watched, its hide or destruction schedules the next look, so looking
    // now would change nothing.
    if (pending_.empty() || watched_)
        return;
    if (QWidget* inTheWay = obstacle(window_())) {
        watch(inTheWay);
        return;
    }
    // The work is taken off the queue before it runs, so work that calls runWhenFree appends
    // behind the rest and is never run twice.
    std::function<void()> work = std::move(pending_.front());
    pending_.pop_front();
    work();
    // The next piece waits for a turn of its own, so a sheet the last piece put up is found by the
    // next look.
    if (!pending_.empty())
        lookAgainSoon();
}

void SheetWaiter::watch(QWidget* obstacle)
{
    watched_ = obstacle;
    obstacle->installEventFilter(this);
    // An obstacle destroyed without being hidden also ends the wait.
    connect(obstacle, &QObject::destroyed, this, [this] {
        stopWatching();
        lookAgainSoon();
    });
}

void SheetWaiter::stopWatching()
{
    if (watched_) {
        watched_->removeEventFilter(this);
        // Only this waiter's destroyed connection is removed; other receivers keep theirs.
        disconnect(watched_, &QObject::destroyed, this, nullptr);
    }
    watched_ = nullptr;
}

bool SheetWaiter::eventFilter(QObject* watched, QEvent* event)
{
    // Hiding is taken as freeing the window. The next look finds any other obstacle that remains.
    if (watched == watched_ && event->type() == QEvent::Hide) {
        stopWatching();
        lookAgainSoon();
    }
    return QObject::eventFilter(watched, event);
}
