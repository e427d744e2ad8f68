// HttpRequestMessage: field values go out as Latin-1 (byte for byte what was received), and as
// UTF-8 only when they hold characters that Latin-1 cannot carry. Content-Length is always the
// length of the body that is actually sent.
#include "platform/net/HttpRequestMessage.h"

namespace {

std::string wireBytes(const QString& text)
{
    // Every character at or below 0xFF fits Latin-1 and goes out as one byte. A single character
    // above that, such as '€', sends the whole value as UTF-8, and then an 'é' in the same value
    // takes two bytes.
    const bool latin1 =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xff; });
    return latin1 ? text.toLatin1().toStdString() : text.toUtf8().toStdString();
}

void appendLine(std::string& head, const QString& name, const QString& value)
{
    head += wireBytes(name);
    head += ": ";
    head += wireBytes(value);
    head += "\r\n";
}

} // namespace

HttpRequestMessage::HttpRequestMessage(QString method, QUrl url, bool useHttp10)
    : method_(std::move(method)), url_(std::move(url)), useHttp10_(useHttp10)
{
}

bool HttpRequestMessage::isValid() const
{
    const QString scheme = url_.scheme().toLower();
    // The scheme is compared in lower case, so "HTTP" passes and "ftp" does not.
    return HttpHeaders::isValidName(method_) && url_.isValid() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool HttpRequestMessage::usesTls() const
{
    return url_.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

quint16 HttpRequestMessage::port() const
{
    return quint16(url_.port(usesTls() ? 443 : 80));
}

bool HttpRequestMessage::setHeader(const QString& name, const QString& value)
{
    if (!HttpHeaders::isValidName(name) || !HttpHeaders::isValidValue(value))
        return false;
    headers_.set(name, value);
    return true;
}

QString HttpRequestMessage::authority(const QString& host, quint16 port)
{
    // For example, ::1 and 443 give [::1]:443. A name or an IPv4 address holds no colon and stays
    // bare.
    return (host.contains(':') ? '[' + host + ']' : host) + ':' + QString::number(port);
}

QString HttpRequestMessage::hostField() const
{
    QString host = url_.host(QUrl::FullyEncoded);
    if (host.contains(':'))
        host = '[' + host + ']';
    if (url_.port() != -1 && url_.port() != (usesTls() ? 443 : 80))
        host += ':' + QString::number(url_.port());
    return host;
}

QString HttpRequestMessage::requestTarget(bool absoluteForm) const
{
    if (absoluteForm)
        return QString::fromLatin1(
            url_.adjusted(QUrl::RemoveFragment | QUrl::RemoveUserInfo).toEncoded());
    QString target = url_.path(QUrl::FullyEncoded);
    if (target.isEmpty())
        target = QStringLiteral("/");
    if (url_.hasQuery())
        target += '?' + url_.query(QUrl::FullyEncoded);
    return target;
}

std::string HttpRequestMessage::serialiseHead(bool absoluteForm,
                                              std::optional<std::uint64_t> bodyLength) const
{
    std::string head = wireBytes(method_) + ' ' + wireBytes(requestTarget(absoluteForm)) +
                       (useHttp10_ ? " HTTP/1.0\r\n" : " HTTP/1.1\r\n");
    // A Host the caller set wins over the one taken from the URL, and Host is written first either
    // way. The loop skips it, so it goes out once.
    const QString host = headers_.contains(QStringLiteral("Host"))
                             ? headers_.value(QStringLiteral("Host"))
                             : hostField();
    appendLine(head, QStringLiteral("Host"), host);
    // The length always tells the truth about the body sent, whatever a caller set.
    const QString length = QString::number(bodyLength.value_or(0));
    for (const HttpHeaders::Field& field : headers_.fields()) {
        if (field.name.compare(QLatin1String("Host"), Qt::CaseInsensitive) == 0)
            continue;
        const bool isLength =
            field.name.compare(QLatin1String("Content-Length"), Qt::CaseInsensitive) == 0;
        appendLine(head, field.name, isLength ? length : field.value);
    }
    // For example, bodyLength 5 with no Content-Length field appends Content-Length: 5 after the
    // other fields.
    if (bodyLength && !headers_.contains(QStringLiteral("Content-Length")))
        appendLine(head, QStringLiteral("Content-Length"), length);
    head += "\r\n";
    return head;
}
