#pragma once
// What a request tells its delegate, on the main thread. Every member is optional (does nothing
// by default). A request holds its delegate without owning it: a destroyed delegate, or one the
// request no longer names when a callback arrives, is not called. The selectors of a request are
// pointers to these members, so a caller may route a callback to another of them.
#include "kit/DelegatePointer.h"

#include <QByteArray>

class QNHTTPRequest;

class QNHTTPRequestDelegate : public KitDelegate {
public:
    using Selector = void (QNHTTPRequestDelegate::*)(QNHTTPRequest& request);
    using DataSelector = void (QNHTTPRequestDelegate::*)(QNHTTPRequest& request,
                                                         const QByteArray& data);

    virtual void requestStarted(QNHTTPRequest&) {}
    virtual void requestReceivedResponseHeaders(QNHTTPRequest&) {}
    virtual void requestFinished(QNHTTPRequest&) {}
    virtual void requestFailed(QNHTTPRequest&) {}
    // The answer's bytes as they arrive, when receivesResponseData() says the delegate takes them;
    // the request then keeps none of them itself.
    virtual void requestDidReceiveData(QNHTTPRequest&, const QByteArray&) {}
    virtual bool receivesResponseData() const { return false; }

    // Asked when a server or proxy wants credentials the request cannot find, when the matching
    // answers...() says the delegate will answer.
    virtual void authenticationNeededForRequest(QNHTTPRequest&) {}
    virtual void proxyAuthenticationNeededForRequest(QNHTTPRequest&) {}
    virtual bool answersAuthentication() const { return false; }
    virtual bool answersProxyAuthentication() const { return false; }
};
