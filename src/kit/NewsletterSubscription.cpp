// NewsletterSubscription: one synchronous request on a worker thread through a network access
// manager of that thread and a local event loop.
#include "kit/NewsletterSubscription.h"

#include "platform/foundation/UserDefaults.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace {

const QString defaultServiceAddress = QStringLiteral("https://api.quorvel.org/");

} // namespace

QUrl NewsletterSubscription::serviceUrl()
{
    const QString configured = UserDefaults::standard().string(serviceUrlKey);
    QUrl url(configured.isEmpty() ? defaultServiceAddress : configured);
    url.setPath("/");
    return url;
}

QByteArray NewsletterSubscription::formBody(const QString& applicationName, const QString& email, bool approve)
{
    return "version=1.1&type=subscribeMac&app=" + QUrl::toPercentEncoding(applicationName) +
           "&email=" + QUrl::toPercentEncoding(email) + "&&approved=" + (approve ? "1" : "0");
}

bool NewsletterSubscription::isSuccessReply(const QByteArray& body)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonValue status = document.object().value("status");
    return status.isString() && status.toString() == "success";
}

bool NewsletterSubscription::send(const QUrl& url, const QByteArray& body, std::chrono::milliseconds waitAtMost)
{
    if (!url.isValid())
        return false;
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    request.setTransferTimeout(static_cast<int>(waitAtMost.count()));
    const std::unique_ptr<QNetworkReply> reply(manager.post(request, body));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    return reply->error() == QNetworkReply::NoError && isSuccessReply(reply->readAll());
}
