#pragma once
// Opens a web service's sign-in page in the user's browser (Workspace::openURL). The page ends by
// sending the browser to "quorvel://callback?...", which only comes back to us when the desktop
// knows this program handles the scheme; so each sign-in first makes sure it does
// (CallbackSchemeRegistration: a run from the build folder registers its own binary when nothing
// handles the scheme yet; an existing choice is never replaced). That runs xdg-mime, so it runs
// on a worker thread and the page opens afterwards, on the main thread, while owner still lives.
#include <QUrl>

class QObject;

class SignInBrowser {
public:
    SignInBrowser() = delete;

    static void open(const QUrl& page, const QObject* owner);
};
