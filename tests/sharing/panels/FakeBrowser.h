#pragma once
// The user's browser in the panel tests, installed as the desktop's handler of https addresses
// while it lives (offscreen Qt has no opener). Each page it is sent to is fetched without
// following redirects, as a browser would load the service's authorisation page, and the
// address the service redirects to (the callback) is handed to CallbackRouter::handleURL, as the
// running program would receive it from the desktop. delivery chooses what is handed over for
// each redirect: the address itself unless set, or nothing, a forged address, a replay...
#include "sharing/http/QNHTTPRequestDelegate.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

namespace sharingtest {

class FakeBrowser : public QObject, public QNHTTPRequestDelegate {
    Q_OBJECT
public:
    using Delivery = std::function<QStringList(const QString& location)>;

    FakeBrowser();
    ~FakeBrowser() override;

    // The pages opened, and the redirects they answered (empty for a page that did not redirect).
    QList<QUrl> pages;
    QStringList locations;
    // How many addresses CallbackRouter took.
    int delivered = 0;
    Delivery delivery;

    // Hands address to the router as the desktop would; true when a panel took it.
    bool deliver(const QString& address);

    void requestFinished(QNHTTPRequest& request) override;
    void requestFailed(QNHTTPRequest& request) override;

public slots:
    void open(const QUrl& url);

private:
    void finishPage(QNHTTPRequest& request, const QString& location);

    std::vector<std::shared_ptr<QNHTTPRequest>> loading_;
};

} // namespace sharingtest
