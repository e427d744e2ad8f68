#pragma once
// The web page of the Facebook sign-in view. Chromium asks the page before every navigation; the
// page refuses the one to the application's own address (the dialog's answer) and reports it with
// its fragment intact, and refuses any other address that is not a web page (mail, other
// applications' schemes), so that nothing is ever handed to the desktop's opener.
#include <QUrl>
#include <QWebEnginePage>

class FacebookSignInPage : public QWebEnginePage {
    Q_OBJECT
public:
    FacebookSignInPage(QUrl callbackURL, QWebEngineProfile* profile, QObject* parent = nullptr);

signals:
    void authorizationRedirect(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    static bool isWebAddress(const QUrl& url);

    QUrl callbackURL_;
};
