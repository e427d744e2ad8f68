#pragma once
// One request of the Twitter engine on its way: the transport request, a new identifier (an
// upper-case UUID) that the engine files it under and hands to its delegate, the types the reply
// is known by, the address, and the answer's status, head and body.
//
// The request is prepared (signed) and started when the connection is made. It goes without
// stored cookies; credentials given for it answer a server's challenge for this request only and
// are never kept. Cancelling (or destroying) the connection stops the request without a callback.
#include "platform/net/HttpHeaders.h"
#include "sharing/http/QNHTTPRequestDelegate.h"
#include "sharing/twitter/BXTwitterHTTPURLConnectionDelegate.h"

#include <QUrl>

#include <memory>

class MutableURLRequest;

class BXTwitterHTTPURLConnection final
    : public QNHTTPRequestDelegate,
      public std::enable_shared_from_this<BXTwitterHTTPURLConnection> {
public:
    struct Credentials {
        QString username;
        QString password;
    };

    // Null when the request's address cannot be sent.
    static std::shared_ptr<BXTwitterHTTPURLConnection>
    connectionWithRequest(MutableURLRequest& request, BXTwitterHTTPURLConnectionDelegate* delegate,
                          int requestType, int responseType, const Credentials& credentials = {});
    ~BXTwitterHTTPURLConnection() override;
    BXTwitterHTTPURLConnection(const BXTwitterHTTPURLConnection&) = delete;
    BXTwitterHTTPURLConnection& operator=(const BXTwitterHTTPURLConnection&) = delete;

    void cancel();

    const QString& identifier() const { return identifier_; }
    int requestType() const { return requestType_; }
    int responseType() const { return responseType_; }
    const QUrl& URL() const { return URL_; }
    const QByteArray& data() const { return data_; }
    void resetDataLength() { data_.clear(); }
    void appendData(const QByteArray& data) { data_ += data; }
    // The answer's status and head; 0 and empty until the head has come.
    int statusCode() const;
    const HttpHeaders& responseHeaders() const;
    QString description() const;

    void requestReceivedResponseHeaders(QNHTTPRequest& request) override;
    void requestFinished(QNHTTPRequest& request) override;
    void requestFailed(QNHTTPRequest& request) override;

private:
    BXTwitterHTTPURLConnection(std::shared_ptr<QNHTTPRequest> request,
                               BXTwitterHTTPURLConnectionDelegate* delegate, int requestType,
                               int responseType);

    std::shared_ptr<QNHTTPRequest> request_;
    DelegatePointer<BXTwitterHTTPURLConnectionDelegate> delegate_;
    QByteArray data_;
    int requestType_;
    int responseType_;
    QString identifier_;
    QUrl URL_;
};
