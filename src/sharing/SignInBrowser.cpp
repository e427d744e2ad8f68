// SignInBrowser: a failed registration does not stop the sign-in; the page still opens, and the
// user can finish it once a handler is set up.
#include "sharing/SignInBrowser.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Workspace.h"
#include "sharing/CallbackSchemeRegistration.h"

#include <QCoreApplication>
#include <QPointer>

void SignInBrowser::open(const QUrl& page, const QObject* owner)
{
    const QString program = QCoreApplication::applicationFilePath();
    Dispatch::global().async([page, program, owner = QPointer<const QObject>(owner)] {
        CallbackSchemeRegistration().registerIfUnclaimed(program);
        Dispatch::main().async([page, owner] {
            if (owner)
                Workspace::openURL(page);
        });
    });
}
