// Cookie: parsing follows RFC 6265 section 5.2, dates its section 5.1.1. Without a public-suffix
// list, a Domain attribute must hold a dot (or be the host itself), so that a server cannot set a
// cookie for a whole top-level domain.
#include "platform/net/Cookie.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace {

// A token is matched by its first three letters in lower case, so "September", "SEP" and "sep" all
// give month 9 (index 8 plus one).
const QStringList kMonthNames{"jan", "feb", "mar", "apr", "may", "jun",
                              "jul", "aug", "sep", "oct", "nov", "dec"};

// Only https counts, compared without case; a Secure cookie is refused when set from any other
// scheme and is not sent to one.
bool isSecureScheme(const QUrl& url)
{
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

// A null QHostAddress means the host is not an IPv4 or IPv6 literal; domainMatches uses this so an
// address never matches by suffix.
bool isAddress(const QString& host)
{
    return !QHostAddress(host).isNull();
}

struct DateParts {
    // -1 marks a part not found yet; each part keeps the first token that fits it.
    int hour = -1, minute = -1, second = -1, day = -1, month = -1, year = -1;
};

// Reads one token of a cookie date into the first part it can still fill.
void readDateToken(const QString& token, DateParts& parts)
{
    static const QRegularExpression kTime(QStringLiteral("^(\\d{1,2}):(\\d{1,2}):(\\d{1,2})"));
    static const QRegularExpression number(QStringLiteral("^(\\d+)"));
    // A time is taken only while the hour is unset, and "10:18:14" fills hour, minute and second
    // together; a second time token falls through to the checks below.
    if (const auto match = kTime.match(token); parts.hour < 0 && match.hasMatch()) {
        parts.hour = match.captured(1).toInt();
        parts.minute = match.captured(2).toInt();
        parts.second = match.captured(3).toInt();
        return;
    }
    // The day takes a leading number of one or two digits, so "2021" is left for the year; once
    // the day is set, a later two-digit number such as "21" becomes the year.
    const auto digits = number.match(token);
    if (parts.day < 0 && digits.hasMatch() && digits.capturedLength(1) <= 2) {
        parts.day = digits.captured(1).toInt();
        return;
    }
    if (const int month = int(kMonthNames.indexOf(token.left(3).toLower()));
        parts.month < 0 && month >= 0) {
        parts.month = month + 1;
        return;
    }
    // For "Wed, 09 Jun 2021 10:18:14 GMT" the tokens give day 9 from "09", month 6 from "Jun",
    // year 2021 and the time; "Wed" and "GMT" fill nothing.
    if (parts.year < 0 && digits.hasMatch() && digits.capturedLength(1) >= 2 &&
        digits.capturedLength(1) <= 4)
        parts.year = digits.captured(1).toInt();
}

} // namespace

Cookie::Cookie(QString name, QString value, QString domain, QString path)
    : name_(std::move(name)), value_(std::move(value)), domain_(std::move(domain).toLower()),
      path_(std::move(path))
{
}

QDateTime Cookie::parseDate(const QString& text)
{
    // Tab and the punctuation ranges split the text, so letters, digits and ':' stay inside
    // tokens.
    static const QRegularExpression kDelimiters(
        QStringLiteral("[\\x09\\x20-\\x2F\\x3B-\\x40\\x5B-\\x60\\x7B-\\x7E]+"));
    DateParts parts;
    for (const QString& token : text.split(kDelimiters, Qt::SkipEmptyParts))
        readDateToken(token, parts);
    // A two-digit year 70–99 gives 1970–1999 and 0–69 gives 2000–2069: "94" gives 1994, "21" gives
    // 2021.
    if (parts.year >= 70 && parts.year <= 99)
        parts.year += 1900;
    else if (parts.year >= 0 && parts.year <= 69)
        parts.year += 2000;
    // A date lacking any part is unreadable; minute and second need no check for -1, since they
    // are set together with the hour.
    if (parts.hour < 0 || parts.day < 1 || parts.month < 0 || parts.year < 1601 ||
        parts.hour > 23 || parts.minute > 59 || parts.second > 59)
        return {};
    const QDate date(parts.year, parts.month, parts.day);
    // QDate rejects days the month lacks, such as 31 Feb.
    if (!date.isValid())
        return {};
    // The date is built in UTC; a zone token in the text is never read.
    return QDateTime(date, QTime(parts.hour, parts.minute, parts.second), Qt::UTC);
}

std::optional<Cookie> Cookie::fromSetCookie(const QString& line, const QUrl& url,
                                            const QDateTime& now)
{
    // The line is split at every ';', so a value cannot hold one; the first piece is the
    // name=value pair.
    const QStringList pieces = line.split(';');
    const QString pair = pieces.first();
    const qsizetype equals = pair.indexOf('=');
    if (equals < 0 || url.host().isEmpty())
        return std::nullopt;
    // The cookie starts host-only, for the request's lower-case host and the URL's folder; a
    // Domain or Path attribute may change these.
    Cookie cookie(pair.left(equals).trimmed(), pair.mid(equals + 1).trimmed(), url.host().toLower(),
                  defaultPath(url));
    if (cookie.name_.isEmpty())
        return std::nullopt;
    cookie.created_ = now;
    std::optional<QDateTime> maxAge;
    // An attribute without '=' (such as "Secure") gets an empty value. Unknown attributes are
    // ignored; only a refused Domain makes the whole cookie fail.
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const qsizetype split = pieces[i].indexOf('=');
        const QString name = (split < 0 ? pieces[i] : pieces[i].left(split)).trimmed().toLower();
        const QString value = split < 0 ? QString() : pieces[i].mid(split + 1).trimmed();
        if (!cookie.applyAttribute(name, value, url, now, maxAge))
            return std::nullopt;
    }
    // Max-Age is applied after the loop, so it wins over Expires whatever their order.
    if (maxAge)
        cookie.expires_ = *maxAge;
    if (cookie.secure_ && !isSecureScheme(url))
        return std::nullopt;
    return cookie;
}

bool Cookie::applyAttribute(const QString& name, const QString& value, const QUrl& url,
                            const QDateTime& now, std::optional<QDateTime>& maxAge)
{
    // An unreadable Expires is ignored and leaves any earlier value.
    if (name == QLatin1String("expires")) {
        if (const QDateTime date = parseDate(value); date.isValid())
            expires_ = date;
    } else if (name == QLatin1String("max-age")) {
        static const QRegularExpression kInteger(QStringLiteral("^-?\\d+$"));
        // Only an optional minus and digits are read, so "10s" is ignored. Zero or less gives the
        // epoch, an already expired date that makes the jar delete a stored cookie of the same
        // identity. Max-Age=3600 at 12:00 gives 13:00.
        if (kInteger.match(value).hasMatch()) {
            const qint64 seconds = value.toLongLong();
            maxAge =
                seconds <= 0 ? QDateTime::fromSecsSinceEpoch(0, Qt::UTC) : now.addSecs(seconds);
        }
    } else if (name == QLatin1String("domain")) {
        return takeDomain(value, url.host().toLower());
    } else if (name == QLatin1String("path")) {
        // A Path that is empty or does not start with '/' falls back to the URL's folder.
        path_ = value.startsWith('/') ? value : defaultPath(url);
    } else if (name == QLatin1String("secure")) {
        secure_ = true;
    } else if (name == QLatin1String("httponly")) {
        httpOnly_ = true;
    }
    return true;
}

bool Cookie::takeDomain(const QString& attribute, const QString& host)
{
    QString domain = attribute.toLower();
    // A leading dot is dropped, so ".example.com" is read as "example.com"; an empty Domain leaves
    // the cookie host-only and still accepted.
    if (domain.startsWith('.'))
        domain.remove(0, 1);
    if (domain.isEmpty())
        return true;
    // Host "a.example.com" may set "example.com" but not "com" (no dot) or "other.com"; host
    // "localhost" may set "localhost".
    if (!domainMatches(host, domain) || (!domain.contains('.') && domain != host))
        return false;
    domain_ = domain;
    hostOnly_ = false;
    return true;
}

QList<Cookie> Cookie::cookiesWithResponseHeaderFields(const HttpHeaders& headers, const QUrl& url)
{
    QList<Cookie> cookies;
    // Each line is parsed on its own, at the current time; refused lines are dropped without
    // notice.
    for (const QString& line : headers.lines(QStringLiteral("Set-Cookie"))) {
        if (auto cookie = fromSetCookie(line, url))
            cookies.append(*cookie);
    }
    return cookies;
}

// Only the host is lowered, so the domain must already be lower case; the dot before the suffix
// keeps "badexample.com" from matching "example.com".
bool Cookie::domainMatches(const QString& host, const QString& domain)
{
    const QString lowerHost = host.toLower();
    if (lowerHost == domain)
        return true;
    return !isAddress(lowerHost) && lowerHost.endsWith('.' + domain);
}

bool Cookie::pathMatches(const QString& requestPath, const QString& cookiePath)
{
    if (requestPath == cookiePath)
        return true;
    if (!requestPath.startsWith(cookiePath))
        return false;
    // Cookie path "/docs" matches "/docs" and "/docs/a" but not "/docsets"; at() is in range,
    // since a request path that starts with the cookie path and differs from it is longer.
    return cookiePath.endsWith('/') || requestPath.at(cookiePath.size()) == '/';
}

QString Cookie::defaultPath(const QUrl& url)
{
    const QString path = url.path();
    if (!path.startsWith('/'))
        return QStringLiteral("/");
    const qsizetype slash = path.lastIndexOf('/');
    // "/a/b/c" gives "/a/b"; "/a" gives "/", since its only slash is at index 0.
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

bool Cookie::matches(const QUrl& url, const QDateTime& now) const
{
    const QString host = url.host().toLower();
    if (isExpired(now) || (secure_ && !isSecureScheme(url)))
        return false;
    // A host-only cookie needs the exact host; a domain cookie also goes to hosts below its
    // domain.
    if (hostOnly_ ? host != domain_ : !domainMatches(host, domain_))
        return false;
    // An empty URL path is matched as "/".
    const QString path = url.path().isEmpty() ? QStringLiteral("/") : url.path();
    return pathMatches(path, path_);
}

bool Cookie::sameIdentity(const Cookie& other) const
{
    // The value and the other attributes are not compared.
    return name_ == other.name_ && domain_ == other.domain_ && path_ == other.path_;
}
