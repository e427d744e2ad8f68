#pragma once
// The Facebook sign-in view on Qt WebEngine: a web view filling the widget, its page a
// FacebookSignInPage on the service's own persistent profile (FacebookWebProfile).
//
// Before its application object exists, the program sets Qt::AA_ShareOpenGLContexts (the engine
// needs the OpenGL contexts shared) and registers the scheme of the dialog's answer: the engine
// drops a redirect to a scheme it does not know without asking the page. A changed application id
// therefore takes effect at the next start. Then install() makes this the view the panel gets.
#include "sharing/FacebookSignInView.h"

class FacebookSignInPage;
class QWebEngineView;

class FacebookWebSignInView final : public FacebookSignInView {
    Q_OBJECT
public:
    explicit FacebookWebSignInView(const QUrl& callbackURL, QWidget* parent = nullptr);

    // Lets navigations to callbackURL's scheme reach the page; only before the application object
    // exists.
    static void registerScheme(const QUrl& callbackURL);
    // Makes this the view every FacebookSignInView::create answers.
    static void install();

    void load(const QUrl& url) override;
    void deleteAllCookies() override;

private:
    void reportFinishedLoad();

    // In this order: the web view must be made, and so destroyed, before its page.
    QWebEngineView* webView_;
    FacebookSignInPage* page_;
};
