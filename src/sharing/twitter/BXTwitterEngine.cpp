// BXTwitterEngine: settings, the connection table, and turning a call into a signed or plain
// request. Text parts of a path (user names) are escaped before they go into the path, so a name
// can never add a segment or a query; the path is then escaped once more for anything else that
// is not plain ASCII.
#include "sharing/twitter/BXTwitterEngine.h"

#include "platform/net/CookieJar.h"
#include "sharing/oauth/OAMutableURLRequest.h"
#include "sharing/oauth/OAPercentEncoding.h"
#include "sharing/twitter/BXTwitterHTTPURLConnection.h"
#include "sharing/twitter/TwitterServiceSettings.h"
#include "sharing/twitter/TwitterText.h"

#include <cctype>

namespace {

// Name of the parameter that baseRequest lifts out of the query parameters and writes back as the
// request's Content-Type header, so it never appears in a query string.
const QString contentTypeField = QStringLiteral("Content-Type");
// The content type that baseRequest uses when the caller supplies no "Content-Type" parameter.
const QString formType = QStringLiteral("application/x-www-form-urlencoded");
// Compared case-sensitively: only the exact text "POST" puts parameters in the body (sendCall) and
// keeps them out of the query (baseRequest).
const QString post = QStringLiteral("POST");

// The path with "%@" filled by the arguments in order.
QString formatPath(const char* format, const QStringList& arguments)
{
    const QString text = QString::fromLatin1(format);
    QString path;
    qsizetype next = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Each "%@" takes the next argument in order. Once the arguments run out, any further "%@"
        // is copied as it stands. For example, "a/%@.%@" with {"12", "json"} gives "a/12.json".
        if (text.mid(i, 2) == QLatin1String("%@") && next < arguments.size()) {
            path += arguments.at(next++);
            // Skips the '@' as well, since both characters of the marker have been replaced.
            ++i;
        } else {
            path += text.at(i);
        }
    }
    return path;
}

// The value of name among the parameters, which loses it; empty when absent.
QString takeParameter(OARequestParameters& parameters, const QString& name)
{
    // Only the first parameter with that name is removed. A later duplicate stays in the list and
    // still goes into the query.
    for (qsizetype i = 0; i < parameters.size(); ++i) {
        if (parameters.at(i).name() == name)
            return parameters.takeAt(i).value();
    }
    return {};
}

// The path with every byte that a path may not hold written as "%XX"; escapes already in it stay.
QString escapedPath(const QString& path)
{
    // '/' is kept so that segments survive, and '%' is kept so that escapes already made by
    // encodeString are not escaped a second time. Any other character, including '?' and '#',
    // becomes %XX, so text inside the path cannot start a query or a fragment.
    static const QByteArray kept = "/%:@!$&'()*+,;=-._~";
    QString escaped;
    // Works on UTF-8 bytes, so "é" (bytes C3 A9) becomes "%C3%A9".
    for (const char byte : path.toUtf8()) {
        const auto value = static_cast<unsigned char>(byte);
        // The ASCII test comes first so that bytes of 0x80 and above never reach isalnum, whose
        // answer for them depends on the locale. The else branch pads to two upper-case hex
        // digits, so a space becomes "%20" and byte 0x0A becomes "%0A".
        if (value < 0x80 && (std::isalnum(value) || kept.contains(byte)))
            escaped += QLatin1Char(byte);
        else
            escaped += QStringLiteral("%%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
    }
    return escaped;
}

bool isOnTheGlobe(double latitude, double longitude)
{
    // noCoordinate, the largest double, fails these range tests, and so does NaN, since every
    // comparison with NaN is false. Either value means no location is sent.
    return latitude >= -90 && latitude <= 90 && longitude >= -180 && longitude <= 180;
}

} // namespace

std::unique_ptr<BXTwitterEngine>
BXTwitterEngine::twitterEngineWithDelegate(BXTwitterEngineDelegate* delegate)
{
    return std::make_unique<BXTwitterEngine>(delegate);
}

BXTwitterEngine::BXTwitterEngine(BXTwitterEngineDelegate* delegate) : delegate_(delegate)
{
    // Empty domains make the setters fall back to the TwitterServiceSettings addresses, so neither
    // domain is empty after construction.
    setAPIDomain({});
    setSearchDomain({});
}

BXTwitterEngine::~BXTwitterEngine()
{
    // Cleared before the cancellations so that endConnection, if reached during them, reports to
    // no one.
    delegate_ = nullptr;
    closeAllConnections();
}

// --- Settings ---

void BXTwitterEngine::setClientName(const QString& name, const QString& version, const QString& URL,
                                    const QString& token)
{
    // These values go into the X-Twitter-Client headers of every request that baseRequest builds.
    // The token is appended as "source" only to unsigned POST bodies.
    clientName_ = name;
    clientVersion_ = version;
    clientURL_ = URL;
    clientSourceToken_ = token;
}

void BXTwitterEngine::setAPIDomain(const QString& domain)
{
    APIDomain_ = domain.isEmpty()
                     ? TwitterServiceSettings::domainOf(TwitterServiceSettings::APIURL())
                     : domain;
}

void BXTwitterEngine::setSearchDomain(const QString& domain)
{
    searchDomain_ = domain.isEmpty()
                        ? TwitterServiceSettings::domainOf(TwitterServiceSettings::searchURL())
                        : domain;
}

QUrl BXTwitterEngine::APIRootURL() const
{
    // The scheme follows secureConnection_. setUsername uses this address to find the cookies it
    // deletes.
    return QUrl((secureConnection_ ? QStringLiteral("https://") : QStringLiteral("http://")) +
                APIDomain_);
}

void BXTwitterEngine::setConsumerKey(const QString& key, const QString& secret)
{
    consumerKey_ = key;
    consumerSecret_ = secret;
}

void BXTwitterEngine::setUsername(const QString& username, const QString& password)
{
    username_ = username;
    password_ = password;
    // Cookies are touched only when clearsCookies_ is set. Only the API host's cookies are
    // deleted; those of a separate search host stay.
    if (!clearsCookies_)
        return;
    CookieJar& jar = CookieJar::shared();
    for (const Cookie& cookie : jar.cookiesForURL(APIRootURL()))
        jar.deleteCookie(cookie);
}

// --- Connections ---

QStringList BXTwitterEngine::connectionIdentifiers() const
{
    QStringList identifiers;
    // Comes out in map order, so the identifiers are sorted by QString comparison, not by start
    // time.
    for (const auto& entry : connections_)
        identifiers.append(entry.first);
    return identifiers;
}

void BXTwitterEngine::closeConnection(const QString& identifier)
{
    const auto found = connections_.find(identifier);
    if (found == connections_.end())
        return;
    // Cancels while the table still holds its shared pointer. endConnection then drops the entry
    // and notifies the delegate.
    found->second->cancel();
    endConnection(identifier);
}

void BXTwitterEngine::closeAllConnections()
{
    // The table is moved out first, so it is already empty while each connection is cancelled. The
    // clear() that follows gives a defined empty state, because a moved-from map is only valid but
    // unspecified.
    auto closing = std::move(connections_);
    connections_.clear();
    for (auto& entry : closing)
        entry.second->cancel();
}

void BXTwitterEngine::endConnection(const QString& identifier)
{
    // The entry is erased before the delegate is told, so connectionFinished already sees
    // numberOfConnections() without this connection.
    connections_.erase(identifier);
    if (auto* target = delegate())
        target->connectionFinished(identifier);
}

// --- Text ---

QString BXTwitterEngine::encodeString(const QString& text)
{
    return OAPercentEncoding::encode(text);
}

QString BXTwitterEngine::queryString(const QString& base, const OARequestParameters& parameters,
                                     bool prefixed)
{
    const QString pairs = OAPercentEncoding::formEncode(parameters);
    // With no pairs, base comes back unchanged and no "?" is added. Otherwise, base "a.json" with
    // {count=20}, prefixed, gives "a.json?count=20"; an empty base, unprefixed, gives "count=20",
    // which is the form a body uses.
    if (pairs.isEmpty())
        return base;
    return base + (prefixed ? QStringLiteral("?") : QString()) + pairs;
}

// --- Requests ---

std::unique_ptr<MutableURLRequest>
BXTwitterEngine::baseRequest(const QString& method, const QString& path, int requestType,
                             OARequestParameters queryParameters) const
{
    QString contentType = takeParameter(queryParameters, contentTypeField);
    if (contentType.isEmpty())
        contentType = formType;
    // The path is escaped before the query is joined on, so the query's own "?", "=" and "&"
    // survive. For POST, the parameters arrive empty from sendCall and go in the body instead.
    QString fullPath = escapedPath(path);
    if (!queryParameters.isEmpty() && method != post)
        fullPath = queryString(fullPath, queryParameters, true);
    // Search and trends go to searchDomain_; every other request type goes to APIDomain_.
    const bool search = requestType == BXTwitterAPICalls::search.requestType ||
                        requestType == BXTwitterAPICalls::currentTrends.requestType;
    const QString scheme = secureConnection_ ? QStringLiteral("https") : QStringLiteral("http");
    const QUrl url(scheme + QStringLiteral("://") + (search ? searchDomain_ : APIDomain_) + '/' +
                       fullPath,
                   QUrl::StrictMode);
    // A URL that fails strict parsing yields no request, and sendRequest then returns an empty
    // identifier.
    if (!url.isValid())
        return nullptr;
    std::unique_ptr<MutableURLRequest> request;
    // With an access token, the request is signed with the consumer key and secret. Without one, a
    // plain request is built.
    if (accessToken_)
        request = std::make_unique<OAMutableURLRequest>(
            url, OAConsumer(consumerKey_, consumerSecret_), accessToken_);
    else
        request = std::make_unique<MutableURLRequest>(url);
    // An empty method means GET.
    request->setHTTPMethod(method.isEmpty() ? QStringLiteral("GET") : method);
    request->setValueForHTTPHeaderField(clientName_, QStringLiteral("X-Twitter-Client"));
    request->setValueForHTTPHeaderField(clientVersion_, QStringLiteral("X-Twitter-Client-Version"));
    request->setValueForHTTPHeaderField(clientURL_, QStringLiteral("X-Twitter-Client-URL"));
    request->setValueForHTTPHeaderField(contentType, contentTypeField);
    return request;
}

QString BXTwitterEngine::sendRequest(const QString& method, const QString& path,
                                     const OARequestParameters& queryParameters,
                                     const QString& body, int requestType, int responseType)
{
    const std::unique_ptr<MutableURLRequest> request =
        baseRequest(method, path, requestType, queryParameters);
    if (!request)
        return {};
    if (method == post) {
        QString text = body;
        // The source token is added only when there is no access token. Body "status=Hi" with
        // token "app" becomes "status=Hi&source=app"; an empty body becomes "source=app".
        if (!clientSourceToken_.isEmpty() && !accessToken_)
            text += (text.isEmpty() ? QString() : QStringLiteral("&")) + QStringLiteral("source=") +
                    encodeString(clientSourceToken_);
        // Only POST gets a body; for any other method the body argument is ignored.
        request->setHTTPBody(text.toUtf8());
    }
    return startConnection(*request, requestType, responseType);
}

QString BXTwitterEngine::startConnection(MutableURLRequest& request, int requestType,
                                         int responseType, bool answersChallenges)
{
    BXTwitterHTTPURLConnection::Credentials credentials;
    // getImageAtURL passes false, so a picture host never receives the username and password.
    if (answersChallenges)
        credentials = {username_, password_};
    const auto connection = BXTwitterHTTPURLConnection::connectionWithRequest(
        request, this, requestType, responseType, credentials);
    // When no connection can be made, nothing is filed and no report is sent.
    if (!connection)
        return {};
    const QString identifier = connection->identifier();
    // The table shares ownership until endConnection or closeAllConnections drops it.
    connections_[identifier] = connection;
    // The delegate hears of the connection only after it is filed, so it can already close it by
    // this identifier.
    if (auto* target = delegate())
        target->connectionStarted(identifier);
    return identifier;
}

QString BXTwitterEngine::sendCall(const BXTwitterAPICall& call, const QStringList& pathArguments,
                                  const OARequestParameters& parameters)
{
    const QString method = QString::fromLatin1(call.method);
    const QString path =
        formatPath(call.pathFormat, pathArguments + QStringList{QStringLiteral("json")});
    if (method == post)
        return sendRequest(method, path, {}, queryString({}, parameters, false), call.requestType,
                           call.responseType);
    return sendRequest(method, path, parameters, {}, call.requestType, call.responseType);
}

// --- xAuth and status updates ---

QString BXTwitterEngine::getXAuthAccessTokenForUsername(const QString& username,
                                                        const QString& password)
{
    // Signed with the consumer key and secret only (no token), at the fixed access-token address.
    // It bypasses baseRequest, so there are no client headers and no path escaping.
    OAMutableURLRequest request(TwitterServiceSettings::accessTokenURL(),
                                OAConsumer(consumerKey_, consumerSecret_), std::nullopt);
    request.setHTTPMethod(post);
    request.setParameters({
        {QStringLiteral("x_auth_mode"), QStringLiteral("client_auth")},
        {QStringLiteral("x_auth_username"), username},
        {QStringLiteral("x_auth_password"), password},
    });
    return startConnection(request, BXTwitterAPICalls::accessTokenRequestType,
                           BXTwitterAPICalls::accessTokenResponseType);
}

QString BXTwitterEngine::sendUpdate(const QString& status)
{
    return sendUpdate(status, 0);
}

QString BXTwitterEngine::sendUpdate(const QString& status, quint64 inReplyToID)
{
    return sendUpdate(status, inReplyToID, noCoordinate, noCoordinate);
}

QString BXTwitterEngine::sendUpdate(const QString& status, double latitude, double longitude)
{
    return sendUpdate(status, 0, latitude, longitude);
}

QString BXTwitterEngine::sendUpdate(const QString& status, quint64 inReplyToID, double latitude,
                                    double longitude)
{
    if (status.isEmpty())
        return {};
    // The text is normalized to NFC before cutting, so a decomposed "e" plus accent counts as one
    // unit, not two.
    const QString text = TwitterText::cutToLength(status.normalized(QString::NormalizationForm_C),
                                                  maximumStatusLength);
    OARequestParameters parameters{{QStringLiteral("status"), text}};
    // 0 means the update is not a reply.
    if (inReplyToID != 0)
        parameters.append({QStringLiteral("in_reply_to_status_id"), QString::number(inReplyToID)});
    if (isOnTheGlobe(latitude, longitude)) {
        // Eight fixed decimals, so 51.5 is sent as "51.50000000".
        parameters.append({QStringLiteral("lat"), QString::number(latitude, 'f', 8)});
        parameters.append({QStringLiteral("long"), QString::number(longitude, 'f', 8)});
    }
    return sendCall(BXTwitterAPICalls::statusUpdate, {}, parameters);
}
