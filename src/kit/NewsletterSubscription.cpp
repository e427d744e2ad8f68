// NewsletterSubscription: the form and the reply's check are plain functions; the exchange is the
// poster's.
#include "kit/NewsletterSubscription.h"

#include "kit/FormPoster.h"
#include "platform/foundation/UserDefaults.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kDefaultServiceAddress = QStringLiteral("https://api.quorvel.org/");

} // namespace

// An empty setting, whether absent or blank, falls back to the default address. Any configured
// path is then replaced, so a setting ending in "/v2/api" still posts to "/".
QUrl NewsletterSubscription::serviceUrl()
{
    const QString configured = UserDefaults::standard().string(serviceUrlKey);
    QUrl url(configured.isEmpty() ? kDefaultServiceAddress : configured);
    url.setPath("/");
    return url;
}

QByteArray NewsletterSubscription::formBody(const QString& applicationName, const QString& email,
                                            bool approve)
{
    return "version=1.1&type=subscribeMac&app=" + QUrl::toPercentEncoding(applicationName) +
           "&email=" + QUrl::toPercentEncoding(email) + "&&approved=" + (approve ? "1" : "0");
}

bool NewsletterSubscription::isSuccessReply(const QByteArray& body)
{
    // Parse failures are reported through error rather than thrown, so a non-JSON body simply
    // yields false.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // A valid JSON array at the top level also counts as failure, because only an object can carry
    // "status".
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonValue status = document.object().value("status");
    // The value must be a JSON string exactly equal to "success": a boolean true or "Success"
    // gives false.
    return status.isString() && status.toString() == "success";
}

bool NewsletterSubscription::send(FormPoster* poster, const QUrl& url, const QByteArray& body,
                                  std::chrono::milliseconds waitAtMost)
{
    // A malformed configured address gives an invalid URL here and is refused before any exchange.
    if (!poster || !url.isValid())
        return false;
    const auto reply = poster->post(url, body, waitAtMost);
    // The body is parsed only when the reply tests true; an empty reply gives false.
    return reply && isSuccessReply(*reply);
}
