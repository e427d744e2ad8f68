#pragma once
// What a caller says about one request before it goes out: the address, the method, the header
// fields, the body, the time-out and whether stored cookies go with it. prepare() finishes the
// description just before sending; a plain request has nothing to finish, a signed one
// (OAMutableURLRequest) adds its signature. makeHTTPRequest() turns the description into a
// request of the transport, not yet started.
#include "platform/net/HttpHeaders.h"

#include <QByteArray>
#include <QUrl>

#include <memory>

class QNHTTPRequest;

class MutableURLRequest {
public:
    explicit MutableURLRequest(QUrl url) : url_(std::move(url)) {}
    virtual ~MutableURLRequest() = default;

    const QUrl& url() const { return url_; }
    void setURL(const QUrl& url) { url_ = url; }
    const QString& HTTPMethod() const { return method_; }
    void setHTTPMethod(const QString& method) { method_ = method; }
    const HttpHeaders& allHTTPHeaderFields() const { return headers_; }
    QString valueForHTTPHeaderField(const QString& field) const { return headers_.value(field); }
    void setValueForHTTPHeaderField(const QString& value, const QString& field)
    {
        headers_.set(field, value);
    }
    const QByteArray& HTTPBody() const { return body_; }
    void setHTTPBody(const QByteArray& body) { body_ = body; }
    double timeoutInterval() const { return timeoutInterval_; }
    void setTimeoutInterval(double seconds) { timeoutInterval_ = seconds; }
    bool HTTPShouldHandleCookies() const { return shouldHandleCookies_; }
    void setHTTPShouldHandleCookies(bool value) { shouldHandleCookies_ = value; }

    // Finishes the request before it is sent.
    virtual void prepare() {}

    // True for an http or https address with a host, the only ones the transport sends.
    bool hasSendableURL() const;
    // A transport request for this description; null when the address cannot be sent.
    std::shared_ptr<QNHTTPRequest> makeHTTPRequest() const;

private:
    QUrl url_;
    QString method_ = QStringLiteral("GET");
    HttpHeaders headers_;
    QByteArray body_;
    double timeoutInterval_ = 60.0;
    bool shouldHandleCookies_ = true;
};
