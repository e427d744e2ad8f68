#pragma once
// A window run as the application's modal window: runModal() returns when the window's loop
// ends, which happens through stopModal(), closing the window (its close button or Escape), or
// the notification "TLApplicationShouldTerminate" that a quit request posts, so that quitting is
// never held up by an open modal window.
#include "platform/foundation/NotificationCenter.h"

#include <QDialog>

class TLModalWindowController : public QDialog {
    Q_OBJECT
public:
    static inline const QString kApplicationShouldTerminateNotification =
        QStringLiteral("TLApplicationShouldTerminate");

    explicit TLModalWindowController(QWidget* parent = nullptr);

    // Shows the window application-modal and returns when its loop has ended.
    void runModal();
    // Hides the window, stops listening for quit requests and ends the loop.
    void stopModal();
    bool isRunningModal() const { return running_; }

protected:
    // A quit request: ends the loop.
    virtual void applicationShouldTerminate();
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    ObserverToken terminationObserver_;
    bool running_ = false;
};
