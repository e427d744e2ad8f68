#pragma once
// The newsletter subscription request: a form POST to the root path of the maker's web service,
// whose address is the setting "NewsletterServiceURL" (https by default). The form is
//   version=1.1&type=subscribeMac&app=<app>&email=<address>&&approved=<1 or 0>
// with the values percent-encoded. The reply is JSON; success is an object whose "status" is the
// string "success".
#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>

class NewsletterSubscription {
public:
    static inline const QString serviceUrlKey = QStringLiteral("NewsletterServiceURL");
    static constexpr std::chrono::milliseconds timeout{10000};

    // The service address from the setting, with the path set to "/".
    static QUrl serviceUrl();
    static QByteArray formBody(const QString& applicationName, const QString& email, bool approve);
    static bool isSuccessReply(const QByteArray& body);

    // Sends the form and waits for the reply (on the calling thread, which must not be the main
    // thread); true only for a success reply. Any transport error or a reply taking longer than
    // waitAtMost between bytes gives false.
    static bool send(const QUrl& url, const QByteArray& body, std::chrono::milliseconds waitAtMost = timeout);
};
