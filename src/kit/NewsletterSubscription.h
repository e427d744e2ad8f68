#pragma once
// The newsletter subscription request: a form POST to the root path of the maker's web service,
// whose address is the setting "NewsletterServiceURL" (https by default). The form is
//   version=1.1&type=subscribeMac&app=<app>&email=<address>&&approved=<1 or 0>
// with the values percent-encoded (the empty pair before "approved" is part of the form the
// service knows). It goes out through a FormPoster, the program's one HTTP stack. The reply is
// JSON; success is an object whose "status" is the string "success".
#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>

class FormPoster;

class NewsletterSubscription {
public:
    static inline const QString serviceUrlKey = QStringLiteral("NewsletterServiceURL");
    static constexpr std::chrono::milliseconds timeout{10000};

    // The service address from the setting, with the path set to "/".
    static QUrl serviceUrl();
    static QByteArray formBody(const QString& applicationName, const QString& email, bool approve);
    static bool isSuccessReply(const QByteArray& body);

    // Sends the form through poster and waits for the reply (on the calling thread, which must
    // not be the main thread); true only for a success reply. No poster, a transport error, an
    // error status or a reply not complete within waitAtMost gives false.
    static bool send(FormPoster* poster, const QUrl& url, const QByteArray& body,
                     std::chrono::milliseconds waitAtMost = timeout);
};
