#pragma once
// The cookie storage every request shares: cookies set by responses, sent back with requests to
// the places they match. A cookie replaces an earlier one of the same name, domain and path (and
// keeps its creation date); an expired one removes it. Kept in memory for the life of the
// process. Thread-safe.
#include "platform/net/Cookie.h"

#include <mutex>

class CookieJar {
public:
    static CookieJar& shared();

    void setCookie(const Cookie& cookie, const QDateTime& now = QDateTime::currentDateTimeUtc());
    void setCookies(const QList<Cookie>& cookies);
    // The cookies to send with a request for url: longer paths first, then older ones first.
    QList<Cookie> cookiesForURL(const QUrl& url,
                                const QDateTime& now = QDateTime::currentDateTimeUtc()) const;
    QList<Cookie> cookies() const;
    void deleteCookie(const Cookie& cookie);
    void removeAll();

private:
    mutable std::mutex mutex_;
    QList<Cookie> cookies_;
};
