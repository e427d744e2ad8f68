// BXTwitterEngine, the replies: what each connection's head, body or failure means for the
// delegate, and the parsed objects handed on by response type. The delegate may close the
// connection or destroy the engine from any callback, so after each one the engine checks that it
// and the connection are still there before going on.
#include "sharing/twitter/BXTwitterEngine.h"

#include "platform/foundation/Localisation.h"
#include "sharing/twitter/BXTwitterHTTPURLConnection.h"
#include "sharing/twitter/BXTwitterTouchJSONParser.h"

#include <QImage>

namespace calls = BXTwitterAPICalls;

namespace {

// A 304 answer counts as success with nothing new: the delegate gets requestSucceeded and an empty
// result list, and no body is waited for.
constexpr int notModified = 304;
constexpr int firstFailureStatus = 400;
// Response type of requests that want no body.
constexpr int genericResponseType = 6;

// Codes for replies that arrived whole but hold nothing usable, filed in the engine's errorDomain.
enum EngineErrorCode { NoTokenInReply = 1, NoImageInReply = 2 };

Error engineError(EngineErrorCode code, const QString& text)
{
    return Error(BXTwitterEngine::errorDomain, code,
                 {{Error::localizedDescriptionKey, Localisation::current().string(text)}});
}

// A header name given more than once keeps only its last value, since QVariantMap::insert replaces
// an existing key.
QVariantMap headerMap(const HttpHeaders& headers)
{
    QVariantMap map;
    for (const HttpHeaders::Field& field : headers.fields())
        map.insert(field.name, field.value);
    return map;
}

} // namespace

// alive expires once the engine is destroyed, and the short-circuit then keeps connections_ from
// being read; a connection the delegate has ended is no longer in the table, so the caller stops
// too.
bool BXTwitterEngine::isRunning(const std::weak_ptr<const void>& alive,
                                const QString& identifier) const
{
    return !alive.expired() && connections_.count(identifier) > 0;
}

// --- Connection callbacks ---

void BXTwitterEngine::connectionDidReceiveResponse(BXTwitterHTTPURLConnection& connection)
{
    // The body starts anew at each head, so bytes held from before it never count as part of the
    // answer.
    connection.resetDataLength();
    const int status = connection.statusCode();
    // For example, status 200 with the generic type ends the request here, while 404 with it waits
    // for the body so the failure can carry it.
    const bool wantsNoBody =
        connection.responseType() == genericResponseType && status < firstFailureStatus;
    if (status != notModified && !wantsNoBody)
        return;
    // Taken before the first delegate call so isRunning can tell afterwards whether that call
    // destroyed the engine.
    const auto alive = BXTwitterParserDelegate::lifeToken();
    const QString identifier = connection.identifier();
    if (auto* target = delegate())
        target->requestSucceeded(identifier);
    // Only 304 hands on a result, an empty list; a generic reply gets none, since its type has no
    // result call.
    if (status == notModified && isRunning(alive, identifier))
        dispatchResults(identifier, connection.responseType(), {});
    if (!isRunning(alive, identifier))
        return;
    // Cancelling detaches the transport, so no finish or failure callback arrives for a request
    // already answered here.
    connection.cancel();
    endConnection(identifier);
}

void BXTwitterEngine::connectionDidFinishLoading(BXTwitterHTTPURLConnection& connection)
{
    const auto alive = BXTwitterParserDelegate::lifeToken();
    const QString identifier = connection.identifier();
    // The error is built before cancel, from the status, head and body the connection holds; this
    // path sends no requestSucceeded.
    if (connection.statusCode() >= firstFailureStatus) {
        const Error error = HTTPError(connection);
        connection.cancel();
        if (auto* target = delegate())
            target->requestFailed(identifier, error);
    } else {
        if (auto* target = delegate())
            target->requestSucceeded(identifier);
        // isRunning is checked again because requestSucceeded may have ended the connection or
        // destroyed the engine.
        if (isRunning(alive, identifier) && connection.responseType() == calls::imageResponseType)
            reportImage(connection);
        else if (isRunning(alive, identifier))
            parseDataForConnection(connection);
    }
    // Both paths end the request here unless a callback already did.
    if (isRunning(alive, identifier))
        endConnection(identifier);
}

void BXTwitterEngine::connectionDidFailWithError(BXTwitterHTTPURLConnection& connection,
                                                 const Error& error)
{
    const auto alive = BXTwitterParserDelegate::lifeToken();
    const QString identifier = connection.identifier();
    if (auto* target = delegate())
        target->requestFailed(identifier, error);
    if (isRunning(alive, identifier))
        endConnection(identifier);
}

// The code is the status; the info holds response (the status plus a map of the head's fields) and
// body, the collected data read as UTF-8. A 404 whose body is X gives code 404 and body X.
Error BXTwitterEngine::HTTPError(const BXTwitterHTTPURLConnection& connection) const
{
    const QVariantMap response{
        {QStringLiteral("statusCode"), connection.statusCode()},
        {QStringLiteral("headers"), headerMap(connection.responseHeaders())}};
    return Error(HTTPErrorDomain, connection.statusCode(),
                 {{QStringLiteral("response"), response},
                  {QStringLiteral("body"), QString::fromUtf8(connection.data())}});
}

// --- Parsing ---

void BXTwitterEngine::parseDataForConnection(const BXTwitterHTTPURLConnection& connection)
{
    if (connection.responseType() == calls::accessTokenResponseType) {
        reportAccessToken(connection);
        return;
    }
    const QByteArray data = connection.data();
    const QString identifier = connection.identifier();
    // The parser does all its work in its constructor, calling this engine back before
    // parserWithJSON returns.
    BXTwitterTouchJSONParser::parserWithJSON(data, this, identifier, connection.requestType(),
                                             connection.responseType(), connection.URL(),
                                             deliveryOptions_);
}

void BXTwitterEngine::reportAccessToken(const BXTwitterHTTPURLConnection& connection)
{
    const std::optional<OAToken> token =
        OAToken::fromHTTPResponseBody(QString::fromUtf8(connection.data()));
    // A missing token is reported through parsingFailedForRequest, so the delegate sees
    // requestFailed after the requestSucceeded it already got.
    if (!token) {
        parsingFailedForRequest(
            connection.identifier(), connection.responseType(),
            engineError(NoTokenInReply,
                        QStringLiteral("The service's answer holds no access token.")));
        return;
    }
    if (auto* target = delegate())
        target->accessTokenReceived(*token, connection.identifier());
}

void BXTwitterEngine::reportImage(const BXTwitterHTTPURLConnection& connection)
{
    const QImage image = QImage::fromData(connection.data());
    // Null for an empty body or one in no format QImage can read.
    if (image.isNull()) {
        parsingFailedForRequest(
            connection.identifier(), connection.responseType(),
            engineError(NoImageInReply,
                        QStringLiteral("The answer is not a picture that can be read.")));
        return;
    }
    if (auto* target = delegate())
        target->imageReceived(image, connection.identifier());
}

// --- Parser callbacks ---

void BXTwitterEngine::parsingSucceededForRequest(const QString& identifier, int responseType,
                                                 const std::optional<json::Array>& parsedObjects)
{
    // Without deliverAllAtEnd in the delivery options, the delegate still gets its result call,
    // with an empty list.
    dispatchResults(identifier, responseType, parsedObjects.value_or(json::Array()));
}

void BXTwitterEngine::parsingFailedForRequest(const QString& identifier, int, const Error& error)
{
    if (auto* target = delegate())
        target->requestFailed(identifier, error);
}

void BXTwitterEngine::parsedObject(const json::Value& object, const QString& identifier, int)
{
    if (auto* target = delegate())
        target->receivedObject(object, identifier);
}

void BXTwitterEngine::dispatchResults(const QString& identifier, int responseType,
                                      const json::Array& objects)
{
    auto* target = delegate();
    if (!target)
        return;
    // Pairs of response types share each of the first three calls; types not listed here get no
    // result call.
    switch (responseType) {
    case 0:
    case 1:
        target->statusesReceived(objects, identifier);
        break;
    case 2:
    case 3:
        target->userInfoReceived(objects, identifier);
        break;
    case 4:
    case 5:
        target->directMessagesReceived(objects, identifier);
        break;
    case 8:
        target->miscInfoReceived(objects, identifier);
        break;
    case 9:
        target->searchResultsReceived(objects, identifier);
        break;
    case 10:
        target->socialGraphInfoReceived(objects, identifier);
        break;
    case 12:
        target->userListsReceived(objects, identifier);
        break;
    default:
        break;
    }
}
