// TLModalWindowController: QDialog's own loop, ended through done().
#include "export/TLModalWindowController.h"

#include <QCloseEvent>

TLModalWindowController::TLModalWindowController(QWidget* parent) : QDialog(parent)
{
    setWindowModality(Qt::ApplicationModal);
}

void TLModalWindowController::runModal()
{
    // A call while the loop runs returns at once instead of starting a nested loop.
    if (running_)
        return;
    running_ = true;
    // The quit observer lives only as long as the loop; it is dropped when exec returns or in
    // stopModal.
    terminationObserver_ = NotificationCenter::defaultCenter().addObserver(
        kApplicationShouldTerminateNotification, nullptr,
        [this](const Notification&) { applicationShouldTerminate(); });
    exec();
    terminationObserver_.reset();
    running_ = false;
}

void TLModalWindowController::stopModal()
{
    // Dropping the observer first keeps later quit notifications away from a window that has
    // stopped.
    terminationObserver_.reset();
    hide();
    done(QDialog::Accepted);
}

void TLModalWindowController::applicationShouldTerminate()
{
    stopModal();
}

void TLModalWindowController::closeEvent(QCloseEvent* event)
{
    // Accepting the close and calling stopModal ends the loop as Accepted, the same result Escape
    // gives through reject.
    event->accept();
    stopModal();
}

void TLModalWindowController::reject()
{
    stopModal();
}
