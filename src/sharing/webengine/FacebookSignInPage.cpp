// FacebookSignInPage: unknown schemes stay disallowed; the engine drops a redirect to one without
// asking the page, which is why the application's scheme is registered (FacebookWebSignInView).
#include "sharing/webengine/FacebookSignInPage.h"

#include "sharing/facebook/FacebookURLs.h"

#include <QWebEngineSettings>

FacebookSignInPage::FacebookSignInPage(QUrl callbackURL, QWebEngineProfile* profile,
                                       QObject* parent)
    : QWebEnginePage(profile, parent), callbackURL_(std::move(callbackURL))
{
    settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
}

bool FacebookSignInPage::isWebAddress(const QUrl& url)
{
    static const QStringList webSchemes{QStringLiteral("http"), QStringLiteral("https"),
                                        QStringLiteral("about"), QStringLiteral("data"),
                                        QStringLiteral("blob")};
    return webSchemes.contains(url.scheme().toLower());
}

bool FacebookSignInPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    if (FacebookURLs::isAuthorizationRedirect(url, callbackURL_)) {
        if (isMainFrame)
            emit authorizationRedirect(url);
        return false;
    }
    return isWebAddress(url);
}
