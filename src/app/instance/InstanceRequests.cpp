// Requests of later launches (see the header).
#include "app/instance/InstanceRequests.h"

#include "app/QKDocumentController.h"
#include "app/VanteloViewController.h"
#include "app/instance/RunningInstance.h"
#include "sharing/CallbackRouter.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QUrl>

namespace {

bool isCallback(const QUrl& url)
{
    // The scheme is compared without regard to case, so "QUORVEL:x" counts as a sign-in address as
    // well as "quorvel:x".
    return url.scheme().compare(CallbackRouter::scheme, Qt::CaseInsensitive) == 0;
}

// A file of this computer named by its whole path.
bool isLocalFile(const QUrl& url)
{
    const QString host = url.host();
    return url.isLocalFile() && (host.isEmpty() || host == QLatin1String("localhost")) &&
           QDir::isAbsolutePath(url.toLocalFile());
}

} // namespace

// The window is asked for at each look, so a controller made after this constructor is still
// found. With no controller, only a modal window can hold work back.
InstanceRequests::InstanceRequests(QKDocumentController& documents, RunningInstance& instance)
    : documents_(documents), waiter_([&documents] {
          const VanteloViewController* controller = documents.vanteloViewController();
          return controller ? controller->window() : nullptr;
      })
{
    // With this as the context, the connections end when this object is destroyed.
    connect(&instance, &RunningInstance::activateRequested, this, [this] { activate(); });
    connect(&instance, &RunningInstance::openRequested, this,
            [this](const QStringList& uris) { open(uris); });
}

void InstanceRequests::activate()
{
    // A modal window blocks input to the main window, so the modal window is raised instead.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
        return;
    }
    if (VanteloViewController* controller = documents_.vanteloViewController())
        controller->showWindow();
}

void InstanceRequests::open(const QStringList& uris)
{
    QUrl file;
    bool signIn = false;
    for (const QString& uri : uris) {
        // StrictMode refuses malformed input rather than correcting it.
        const QUrl url(uri, QUrl::StrictMode);
        if (isCallback(url)) {
            signIn = true;
            // The address carries the sign-in's tokens: it is never written out.
            if (!CallbackRouter::shared().handleURL(uri))
                qWarning("Quorvel: a sign-in address arrived that no sign-in was waiting for.");
        } else if (isLocalFile(url)) {
            // Only the first local file is kept, and later ones are dropped without a warning.
            if (file.isEmpty())
                file = url;
        } else {
            qWarning().noquote()
                << "Quorvel opens only files of this computer; refused an address of scheme"
                << url.scheme();
        }
    }
    if (!file.isEmpty())
        waiter_.runWhenFree([this, file] { documents_.openDocumentWithContentsOfURL(file); });
    else if (signIn)
        activate();
}
