#pragma once
// What the running Quorvel does with the requests of later launches (RunningInstance's signals):
// - Activate raises the main window, or the modal window in front of it.
// - Open hands "quorvel:" addresses to the sign-in waiting for them (CallbackRouter) and opens
//   the first local file in the one window, through the document controller, so an edited photo
//   is offered for saving first. The file waits while a sheet or panel is up. Several files in one
//   request would race in the one window: only the first opens, as with drops. Addresses of other
//   schemes, and files of other hosts, are refused.
#include "app/instance/SheetWaiter.h"

#include <QObject>
#include <QStringList>

class QKDocumentController;
class RunningInstance;

class InstanceRequests : public QObject {
    Q_OBJECT
public:
    InstanceRequests(QKDocumentController& documents, RunningInstance& instance);

    void activate();
    void open(const QStringList& uris);

    // A file waits for the window to be free.
    bool isWaiting() const { return waiter_.isWaiting(); }

private:
    QKDocumentController& documents_;
    SheetWaiter waiter_;
};
