#pragma once
// One HTTP cookie as a server set it (RFC 6265): name and value, the domain and path it is sent
// to, when it expires, whether it goes only over TLS. Made from a Set-Cookie line received from a
// URL, which is checked: a server may set cookies only for its own host and the domains above it.
#include "platform/net/HttpHeaders.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

class Cookie {
public:
    Cookie() = default;
    Cookie(QString name, QString value, QString domain, QString path = QStringLiteral("/"));

    // The cookie of one Set-Cookie value received from url; nothing for a malformed line, or one
    // whose domain the URL's host may not set.
    static std::optional<Cookie>
    fromSetCookie(const QString& line, const QUrl& url,
                  const QDateTime& now = QDateTime::currentDateTimeUtc());
    // Every acceptable cookie of a response's Set-Cookie lines.
    static QList<Cookie> cookiesWithResponseHeaderFields(const HttpHeaders& headers,
                                                         const QUrl& url);
    // The date of a cookie's Expires attribute, read as browsers do; invalid when unreadable.
    static QDateTime parseDate(const QString& text);

    const QString& name() const { return name_; }
    const QString& value() const { return value_; }
    const QString& domain() const { return domain_; }
    const QString& path() const { return path_; }
    // Invalid for a session cookie (kept until the process ends).
    const QDateTime& expiresDate() const { return expires_; }
    bool isSessionOnly() const { return !expires_.isValid(); }
    bool isSecure() const { return secure_; }
    bool isHTTPOnly() const { return httpOnly_; }
    // Sent to its own host only, not to the domains below it.
    bool isHostOnly() const { return hostOnly_; }
    const QDateTime& creationDate() const { return created_; }

    void setExpiresDate(QDateTime date) { expires_ = std::move(date); }
    void setSecure(bool secure) { secure_ = secure; }
    void setHostOnly(bool hostOnly) { hostOnly_ = hostOnly; }
    void setCreationDate(QDateTime date) { created_ = std::move(date); }

    bool isExpired(const QDateTime& now) const { return expires_.isValid() && expires_ <= now; }
    // Whether the cookie goes with a request for url.
    bool matches(const QUrl& url, const QDateTime& now = QDateTime::currentDateTimeUtc()) const;
    // Same name, domain and path: a later one replaces the earlier.
    bool sameIdentity(const Cookie& other) const;

    static bool domainMatches(const QString& host, const QString& domain);
    static bool pathMatches(const QString& requestPath, const QString& cookiePath);
    // The folder of a URL's path, the path a cookie gets when it names none.
    static QString defaultPath(const QUrl& url);

private:
    bool applyAttribute(const QString& name, const QString& value, const QUrl& url,
                        const QDateTime& now, std::optional<QDateTime>& maxAge);
    bool takeDomain(const QString& attribute, const QString& host);

    QString name_;
    QString value_;
    QString domain_;
    QString path_ = QStringLiteral("/");
    QDateTime expires_;
    QDateTime created_ = QDateTime::currentDateTimeUtc();
    bool secure_ = false;
    bool httpOnly_ = false;
    bool hostOnly_ = true;
};
