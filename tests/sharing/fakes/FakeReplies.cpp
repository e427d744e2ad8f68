/*
 * Builds the replies and reads the queries that the fake services share. formBody joins name/value
 * pairs into a form body with each value percent-encoded by Qt; formReply sends such a body as a
 * 200, and callbackRedirect appends one to a callback's query. queryValue reads one decoded value
 * from a recorded request's query. textFields keeps only the multipart parts that have no file
 * name, so they can be handed to the signature check.
 */
#include "sharing/fakes/FakeReplies.h"

#include <QString>
#include <QUrl>
#include <QUrlQuery>

namespace testsupport::FakeReplies {

std::string formBody(const Pairs& pairs)
{
    std::string body;
    for (const auto& [name, value] : pairs)
        body += (body.empty() ? "" : "&") + name + "=" +
                QUrl::toPercentEncoding(QString::fromStdString(value)).toStdString();
    return body;
}

std::string queryValue(const RecordedRequest& request, const char* name)
{
    // The recorded target holds only the path and query, so a placeholder scheme and host turn it
    // into a URL that QUrlQuery can read. A missing item yields an empty string.
    const QUrl url(QString::fromStdString("https://fake" + request.target));
    return QUrlQuery(url).queryItemValue(name, QUrl::FullyDecoded).toStdString();
}

ServerScript formReply(const Pairs& pairs)
{
    return ServerScript::respond(200, formBody(pairs),
                                 {{"Content-Type", "text/plain; charset=utf-8"}});
}

ServerScript callbackRedirect(const std::string& callback, const std::string& token,
                              const std::string& verifier)
{
    // A callback that already carries a query gets "&"; any other gets "?".
    const std::string separator = callback.find('?') == std::string::npos ? "?" : "&";
    const std::string location =
        callback + separator + formBody({{"oauth_token", token}, {"oauth_verifier", verifier}});
    return ServerScript::respond(302, "", {{"Location", location}});
}

OAuthGate::FormFields textFields(const std::vector<FormPart>& parts)
{
    OAuthGate::FormFields fields;
    for (const FormPart& part : parts) {
        if (part.fileName.empty())
            fields.emplace_back(part.name, part.bytes);
    }
    return fields;
}

} // namespace testsupport::FakeReplies
