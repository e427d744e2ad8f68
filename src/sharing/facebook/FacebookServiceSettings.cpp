// FacebookServiceSettings: the standard settings learn the defaults the first time one is read.
// A base address may carry a path of its own (a fake service under a prefix); paths are added to
// it.
#include "sharing/facebook/FacebookServiceSettings.h"

#include "platform/foundation/UserDefaults.h"

#include <mutex>

void FacebookServiceSettings::registerDefaults(UserDefaults& defaults)
{
    defaults.registerDefaults({
        {dialogKey, QStringLiteral("https://m.facebook.com")},
        {graphKey, QStringLiteral("https://graph.facebook.com")},
        {wwwKey, QStringLiteral("https://www.facebook.com")},
        {appIDKey, QStringLiteral("813406295517340")},
    });
}

QString FacebookServiceSettings::value(const QString& key)
{
    static std::once_flag registered;
    std::call_once(registered, [] { registerDefaults(UserDefaults::standard()); });
    return UserDefaults::standard().string(key);
}

QUrl FacebookServiceSettings::withPath(const QString& key, const QString& path)
{
    QUrl url(value(key));
    QString base = url.path();
    while (base.endsWith('/'))
        base.chop(1);
    url.setPath(base + path);
    return url;
}

QString FacebookServiceSettings::appID()
{
    return value(appIDKey);
}

QUrl FacebookServiceSettings::graphURL(const QString& path)
{
    return withPath(graphKey, path);
}

QUrl FacebookServiceSettings::dialogURL()
{
    return withPath(dialogKey, QStringLiteral("/dialog/oauth"));
}

QUrl FacebookServiceSettings::wwwURL(const QString& path)
{
    return withPath(wwwKey, path);
}

QUrl FacebookServiceSettings::redirectURL()
{
    return QUrl(QStringLiteral("fb%1://authorize").arg(appID()));
}
