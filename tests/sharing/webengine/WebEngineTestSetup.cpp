// What the web engine needs before the test program's application object exists:
// - the OpenGL contexts shared and the scheme of the dialog's answer registered, as the program
//   does (for the application id the tests set, testAppID);
// - a home folder of the program's own, where Chromium keeps its certificate database, so the
//   tests never touch the user's;
// - Chromium's sandbox off and no GPU: the tests run as root in CI, where Chromium refuses its
//   sandbox, and on a virtual display. Only this test program does so; the application never does.
#include "WebEngineTestSetup.h"

#include "sharing/webengine/FacebookWebSignInView.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

struct WebEngineTestSetup {
    WebEngineTestSetup()
    {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        FacebookWebSignInView::registerScheme(
            QUrl(QStringLiteral("fb%1://authorize").arg(testAppID)));
        qputenv("HOME", home.path().toUtf8());
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    }
    QTemporaryDir home;
};

const WebEngineTestSetup setup;

} // namespace
