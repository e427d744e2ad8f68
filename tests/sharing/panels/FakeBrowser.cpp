/*
 * Acts as the desktop browser: while it lives it handles https, so each page a panel opens arrives
 * in open, is recorded, and is fetched without following redirects. The fetch stays in loading_
 * until its delegate callback, when finishPage records the redirect target, or an empty string,
 * and hands it (or whatever delivery maps it to) to CallbackRouter. The destructor unregisters the
 * handler and cancels fetches still pending.
 */
#include "sharing/panels/FakeBrowser.h"

#include "sharing/CallbackRouter.h"
#include "sharing/http/QNHTTPRequest.h"

#include <QDesktopServices>

#include <algorithm>

namespace sharingtest {

FakeBrowser::FakeBrowser()
{
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
}

FakeBrowser::~FakeBrowser()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    // The delegate is cleared before cancel so a cancelled fetch cannot call back into a browser
    // being destroyed.
    for (const auto& request : loading_) {
        request->setDelegate(nullptr);
        request->cancel();
    }
}

bool FakeBrowser::deliver(const QString& address)
{
    const bool taken = CallbackRouter::shared().handleURL(address);
    delivered += taken ? 1 : 0;
    return taken;
}

void FakeBrowser::open(const QUrl& url)
{
    pages.append(url);
    auto request = QNHTTPRequest::requestWithURL(url);
    request->setShouldRedirect(false);
    request->setDelegate(this);
    loading_.push_back(request);
    request->startAsynchronous();
}

void FakeBrowser::finishPage(QNHTTPRequest& request, const QString& location)
{
    const auto loaded = std::find_if(loading_.begin(), loading_.end(),
                                     [&](const auto& held) { return held.get() == &request; });
    if (loaded == loading_.end())
        return;
    // Holds the request while it is erased from loading_, which may have been its last owner,
    // since the request's own callback is still running.
    const std::shared_ptr<QNHTTPRequest> keep = *loaded;
    loading_.erase(loaded);
    locations.append(location);
    if (location.isEmpty())
        return;
    for (const QString& address : delivery ? delivery(location) : QStringList{location})
        deliver(address);
}

void FakeBrowser::requestFinished(QNHTTPRequest& request)
{
    // Any 3xx status counts as a redirect, e.g. 302 / 100 = 3; every other answer records an empty
    // location.
    const bool redirected = request.responseStatusCode() / 100 == 3;
    finishPage(request, redirected ? request.responseHeaders().value(QStringLiteral("Location"))
                                   : QString());
}

void FakeBrowser::requestFailed(QNHTTPRequest& request)
{
    finishPage(request, QString());
}

} // namespace sharingtest
