// The program's entry point: everything else starts from the application object.
#include "app/QuorvelApplication.h"
#include "sharing/facebook/FacebookServiceSettings.h"
#include "sharing/webengine/FacebookWebSignInView.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    // The web engine of the sign-in pages needs both before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    FacebookWebSignInView::registerScheme(FacebookServiceSettings::redirectURL());
    FacebookWebSignInView::install();
    return QuorvelApplication::applicationMain(argc, argv);
}
