// CookieJar: a short list under a mutex; expired cookies are dropped as they are met.
#include "platform/net/CookieJar.h"

#include <algorithm>

CookieJar& CookieJar::shared()
{
    // The local static is built once, even when several threads call this first, and it is never
    // deleted.
    static auto* jar = new CookieJar;
    return *jar;
}

void CookieJar::setCookie(const Cookie& cookie, const QDateTime& now)
{
    std::lock_guard lock(mutex_);
    Cookie stored = cookie;
    // At most one stored cookie can share the identity, since each set removes the old one first.
    // The new cookie takes the old one's creation date, so an update keeps its place in
    // cookiesForURL.
    for (auto it = cookies_.begin(); it != cookies_.end(); ++it) {
        if (it->sameIdentity(cookie)) {
            stored.setCreationDate(it->creationDate());
            cookies_.erase(it);
            break;
        }
    }
    // An expired cookie is not stored, so setting one only deletes its predecessor.
    if (!stored.isExpired(now))
        cookies_.append(stored);
}

void CookieJar::setCookies(const QList<Cookie>& cookies)
{
    // Each cookie takes the lock on its own, so other threads' calls may fall between two cookies.
    for (const Cookie& cookie : cookies)
        setCookie(cookie);
}

QList<Cookie> CookieJar::cookiesForURL(const QUrl& url, const QDateTime& now) const
{
    QList<Cookie> matching;
    {
        std::lock_guard lock(mutex_);
        // The matches are copied under the lock and sorted after it is released; matches() leaves
        // out expired cookies.
        std::copy_if(cookies_.begin(), cookies_.end(), std::back_inserter(matching),
                     [&](const Cookie& cookie) { return cookie.matches(url, now); });
    }
    // The sort keeps "/a/b" before "/a"; cookies whose paths are equally long go oldest first.
    std::stable_sort(matching.begin(), matching.end(), [](const Cookie& a, const Cookie& b) {
        if (a.path().size() != b.path().size())
            return a.path().size() > b.path().size();
        return a.creationDate() < b.creationDate();
    });
    return matching;
}

QList<Cookie> CookieJar::cookies() const
{
    std::lock_guard lock(mutex_);
    return cookies_;
}

void CookieJar::deleteCookie(const Cookie& cookie)
{
    std::lock_guard lock(mutex_);
    // Every stored cookie with the same name, domain and path goes, whatever its value.
    cookies_.removeIf([&](const Cookie& stored) { return stored.sameIdentity(cookie); });
}

void CookieJar::removeAll()
{
    std::lock_guard lock(mutex_);
    cookies_.clear();
}
