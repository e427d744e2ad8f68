// ConnectionReuse: headers are read as comma-separated tokens and name=value parameters.
#include "sharing/http/ConnectionReuse.h"

#include <optional>

namespace {

// Only whole tokens match, so "close" is found in "Upgrade, CLOSE" but not in "closed".
bool hasToken(const QString& header, const QString& token)
{
    for (const QString& part : header.split(QLatin1Char(','))) {
        if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The integer after "name=" in a Keep-Alive header; nothing when absent or not a number.
std::optional<long long> parameter(const QString& header, const QString& name)
{
    // When the name appears more than once, the first entry holding a non-negative integer wins:
    // "timeout=abc, timeout=5" gives 5.
    for (const QString& part : header.split(QLatin1Char(','))) {
        const QString trimmed = part.trimmed();
        if (!trimmed.startsWith(name + QLatin1Char('='), Qt::CaseInsensitive))
            continue;
        bool ok = false;
        const long long value = trimmed.mid(name.size() + 1).trimmed().toLongLong(&ok);
        if (ok && value >= 0)
            return value;
    }
    return std::nullopt;
}

} // namespace

ConnectionReuse ConnectionReuse::forResponse(const HttpResponseHead& head,
                                             double currentTimeoutSeconds)
{
    const QString connection = head.headers.value(QStringLiteral("Connection"));
    // An HTTP/1.0 answer must list keep-alive to be reused. For any other version only close stops
    // reuse, and close wins even when keep-alive is listed too.
    const bool oldVersion = head.versionMajor == 1 && head.versionMinor == 0;
    if ((oldVersion && !hasToken(connection, QStringLiteral("keep-alive"))) ||
        hasToken(connection, QStringLiteral("close")))
        return {false, currentTimeoutSeconds};
    // Without a Keep-Alive header the connection is reused with the caller's timeout.
    if (!head.headers.contains(QStringLiteral("Keep-Alive")))
        return {true, currentTimeoutSeconds};
    const QString keepAlive = head.headers.value(QStringLiteral("Keep-Alive"));
    const std::optional<long long> max = parameter(keepAlive, QStringLiteral("max"));
    const std::optional<long long> timeout = parameter(keepAlive, QStringLiteral("timeout"));
    const double seconds = timeout ? double(*timeout) : currentTimeoutSeconds;
    // For example, "timeout=15, max=100" gives reuse for 15 seconds, while "max=5" gives no reuse
    // but still reports a timeout of 5.
    return {!max || *max >= 6, seconds};
}
