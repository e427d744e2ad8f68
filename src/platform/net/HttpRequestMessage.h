#pragma once
// One HTTP request as it goes on the wire: method, URL, protocol version and header fields. The
// head is written by our own writer so that the order is ours: the request line, Host first, then
// the fields in the order they were set. Through an HTTP proxy the request line carries the whole
// URL (absolute form); otherwise its path and query.
#include "platform/net/HttpHeaders.h"

#include <QUrl>

#include <cstdint>
#include <optional>
#include <string>

class HttpRequestMessage {
public:
    HttpRequestMessage() = default;
    HttpRequestMessage(QString method, QUrl url, bool useHttp10 = false);

    // A message can be sent when its method is a token and its URL is http or https.
    bool isValid() const;

    const QString& method() const { return method_; }
    const QUrl& url() const { return url_; }
    bool usesHttp10() const { return useHttp10_; }
    bool isHead() const { return method_ == QLatin1String("HEAD"); }
    bool usesTls() const;
    // The URL's port, or the scheme's default one.
    quint16 port() const;

    const HttpHeaders& headers() const { return headers_; }
    // Sets a field; false (and nothing set) for a name or value that is not allowed.
    bool setHeader(const QString& name, const QString& value);

    // The request line and header block, ending with the empty line. A body of known length is
    // announced with Content-Length when no field gives one.
    std::string serialiseHead(bool absoluteForm, std::optional<std::uint64_t> bodyLength) const;
    // The value of the Host field: the host, with the port when it is not the scheme's default.
    QString hostField() const;
    // What the request line names: the path and query, or the whole URL (absolute form).
    QString requestTarget(bool absoluteForm) const;
    // What a proxy's CONNECT names for this URL: host and port.
    QString tunnelTarget() const { return authority(url_.host(QUrl::FullyEncoded), port()); }
    // "host:port", an IPv6 address in brackets.
    static QString authority(const QString& host, quint16 port);

private:
    QString method_ = QStringLiteral("GET");
    QUrl url_;
    bool useHttp10_ = false;
    HttpHeaders headers_;
};
