#pragma once
// The page inside the Facebook panel where the user signs in: the service's own sign-in dialog,
// shown by a web engine. The panel loads addresses and listens:
// - authorizationRedirect: the dialog has answered by sending the browser to the application's
//   address (callbackURL, "fb<app id>://authorize"). The view never follows it, nor hands it to the
//   desktop, and reports it with its fragment, which carries the access token, intact.
// - loadFinished: a load has ended (also when it failed or was refused), with the address shown.
// deleteAllCookies forgets the session: the view keeps its cookies in a store of its own, used for
// this service only, which outlives the view so that a signed-in user stays signed in.
//
// The real view is in its own library (sharing/webengine), which only the program links, so the
// rest of the code and its tests never load the web engine; the program installs it with
// setFactory, and tests install views of their own.
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class FacebookSignInView : public QWidget {
    Q_OBJECT
public:
    using Factory = std::function<std::unique_ptr<FacebookSignInView>(const QUrl& callbackURL,
                                                                      QWidget* parent)>;

    // Installs the maker of views; an empty factory removes it.
    static void setFactory(Factory factory);
    // A new view catching callbackURL, or null when no factory is installed.
    static std::unique_ptr<FacebookSignInView> create(const QUrl& callbackURL,
                                                      QWidget* parent = nullptr);

    virtual void load(const QUrl& url) = 0;
    virtual void deleteAllCookies() = 0;

signals:
    void authorizationRedirect(const QUrl& url);
    void loadFinished(const QUrl& url);

protected:
    explicit FacebookSignInView(QWidget* parent = nullptr);
};
