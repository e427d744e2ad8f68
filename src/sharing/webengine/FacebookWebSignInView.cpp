// FacebookWebSignInView: both the web view and the page are children of the view; the web view,
// made first, goes first, so it never shows a page that is gone.
#include "sharing/webengine/FacebookWebSignInView.h"

#include "sharing/webengine/FacebookSignInPage.h"
#include "sharing/webengine/FacebookWebProfile.h"

#include <QVBoxLayout>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineUrlScheme>
#include <QWebEngineView>

// Members are initialised in declaration order, so the web view exists before the page; the page
// lives on the shared persistent profile, so its cookies outlast this view.
FacebookWebSignInView::FacebookWebSignInView(const QUrl& callbackURL, QWidget* parent)
    : FacebookSignInView(parent), webView_(new QWebEngineView(this)),
      page_(new FacebookSignInPage(callbackURL, FacebookWebProfile::shared(), this))
{
    webView_->setPage(page_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(webView_);
    // The page's signal feeds the base class's signal directly, so the panel gets the callback
    // address with its fragment as the page saw it.
    connect(page_, &FacebookSignInPage::authorizationRedirect, this,
            &FacebookSignInView::authorizationRedirect);
    // The success flag of loadFinished is dropped; the view reports the page's current address
    // whether or not the load succeeded.
    connect(page_, &QWebEnginePage::loadFinished, this, [this] { reportFinishedLoad(); });
}

void FacebookWebSignInView::registerScheme(const QUrl& callbackURL)
{
    QWebEngineUrlScheme scheme(callbackURL.scheme().toLatin1());
    // Path syntax lets the engine take callback addresses that have no host or port.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void FacebookWebSignInView::install()
{
    setFactory([](const QUrl& callbackURL, QWidget* parent) -> std::unique_ptr<FacebookSignInView> {
        return std::make_unique<FacebookWebSignInView>(callbackURL, parent);
    });
}

void FacebookWebSignInView::load(const QUrl& url)
{
    page_->load(url);
}

void FacebookWebSignInView::deleteAllCookies()
{
    // The cookie store belongs to the shared profile, so this clears the cookies of every Facebook
    // sign-in view, not only this page's.
    page_->profile()->cookieStore()->deleteAllCookies();
}

void FacebookWebSignInView::reportFinishedLoad()
{
    emit loadFinished(page_->url());
}
