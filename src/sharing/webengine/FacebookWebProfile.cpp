// FacebookWebProfile: a named profile keeps its data on disk (under the application's data folder,
// QtWebEngine/<name>); the application object owns it, so it outlives every page made on it.
#include "sharing/webengine/FacebookWebProfile.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWebEngineProfile>

QWebEngineProfile* FacebookWebProfile::shared()
{
    static QPointer<QWebEngineProfile> profile;
    if (!profile)
        profile = new QWebEngineProfile(QStringLiteral("facebook"), QCoreApplication::instance());
    return profile;
}
