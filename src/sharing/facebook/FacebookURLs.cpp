// FacebookURLs: addresses are read in their fully encoded form, so every escape the server sent is
// still in place when the pairs are split.
#include "sharing/facebook/FacebookURLs.h"

#include "sharing/facebook/FBRequest.h"
#include "sharing/facebook/FacebookServiceSettings.h"

#include <QRegularExpression>
#include <QStringList>

namespace FacebookURLs {
namespace {

// What the panel asks to do: upload photos into the user's albums and read them back.
const QString signInPermissions =
    QStringLiteral("photo_upload,user_photos,read_friendlists,friends_photos,read_stream");

// What the older sign-in page, the log-out page's next stop, asks for.
const QString legacyPermissions =
    QStringLiteral("user_photos,user_videos,publish_stream,user_likes,photo_upload");

// The delimiters of RFC 2396 and its unreserved marks, which building leaves as they are.
const QByteArray urlTextCharacters = QByteArrayLiteral("!*'();/?:@&=+$,");

QString escapedAsURLText(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value, urlTextCharacters));
}

// URL text with the delimiters escaped too: only letters, digits and "-._~$" stay.
QString escapedWithDelimiters(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value, QByteArrayLiteral("$")));
}

QUrl legacySignInURL()
{
    return urlByAddingParameters(
        FacebookServiceSettings::graphURL(QStringLiteral("/oauth/authorize")),
        {
            {QStringLiteral("client_id"), FacebookServiceSettings::appID()},
            {QStringLiteral("redirect_uri"), QStringLiteral("fbconnect://success")},
            {QStringLiteral("type"), QStringLiteral("user_agent")},
            {QStringLiteral("scope"), legacyPermissions},
        });
}

// The "key=value" pairs to search: the fragment's first, then the query's. An address without a
// fragment is no answer of the dialog, whatever its query holds.
QStringList candidatePairs(const QString& absolute)
{
    const qsizetype hash = absolute.indexOf('#');
    if (hash < 0)
        return {};
    const QString beforeFragment = absolute.left(hash);
    const qsizetype question = beforeFragment.indexOf('?');
    const QString query = question < 0 ? QString() : beforeFragment.mid(question + 1);
    return absolute.mid(hash + 1).split('&') + query.split('&');
}

bool isWellFormedToken(const QString& token)
{
    // Anchored at both ends: "$" alone would let a final line break through.
    static const QRegularExpression tokenPattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]+")));
    return tokenPattern.match(token).hasMatch();
}

} // namespace

QUrl urlByAddingParameters(const QUrl& url, const Parameters& parameters)
{
    if (parameters.isEmpty())
        return url;
    QStringList pairs;
    for (auto parameter = parameters.cbegin(); parameter != parameters.cend(); ++parameter)
        pairs.append(parameter.key() + '=' + escapedAsURLText(parameter.value()));
    const QString absolute = url.toString(QUrl::FullyEncoded);
    const QChar joiner = absolute.contains('?') ? '&' : '?';
    return QUrl(absolute + joiner + pairs.join('&'));
}

QUrl graphURL(const QString& path, const QString& accessToken)
{
    return urlByAddingParameters(FacebookServiceSettings::graphURL(path),
                                 {{QStringLiteral("access_token"), accessToken}});
}

QUrl signInURL()
{
    const QString appID = FacebookServiceSettings::appID();
    const QVariantMap parameters{
        {QStringLiteral("client_id"), appID},
        {QStringLiteral("type"), QStringLiteral("user_agent")},
        {QStringLiteral("display"), QStringLiteral("touch")},
        {QStringLiteral("sdk"), QStringLiteral("ios")},
        {QStringLiteral("scope"), signInPermissions},
        {QStringLiteral("redirect_uri"), FacebookServiceSettings::redirectURL().toString()},
    };
    return QUrl(
        FBRequest::serializeURL(FacebookServiceSettings::dialogURL().toString(), parameters));
}

QUrl logOutURL(const QString& accessToken)
{
    const QString next =
        escapedWithDelimiters(escapedAsURLText(legacySignInURL().toString(QUrl::FullyEncoded)));
    return urlByAddingParameters(
        FacebookServiceSettings::wwwURL(QStringLiteral("/logout.php")),
        {{QStringLiteral("next"), next}, {QStringLiteral("access_token"), accessToken}});
}

bool isHomePage(const QUrl& url)
{
    const QUrl page = url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
    return page == FacebookServiceSettings::wwwURL(QStringLiteral("/home.php"));
}

std::optional<QString> valueFromURL(const QUrl& url, const QString& key)
{
    for (const QString& pair : candidatePairs(url.toString(QUrl::FullyEncoded))) {
        const QStringList parts = pair.split('=');
        if (parts.size() == 2 && QUrl::fromPercentEncoding(parts[0].toUtf8()) == key)
            return QUrl::fromPercentEncoding(parts[1].toUtf8());
    }
    return std::nullopt;
}

bool isAuthorizationRedirect(const QUrl& url, const QUrl& redirectURL)
{
    return url.scheme().compare(redirectURL.scheme(), Qt::CaseInsensitive) == 0 &&
           url.host().compare(redirectURL.host(), Qt::CaseInsensitive) == 0;
}

std::optional<QString> accessTokenFromRedirect(const QUrl& url, const QUrl& redirectURL)
{
    if (!isAuthorizationRedirect(url, redirectURL))
        return std::nullopt;
    const std::optional<QString> token = valueFromURL(url, QStringLiteral("access_token"));
    if (!token || !isWellFormedToken(*token))
        return std::nullopt;
    return token;
}

bool isUserDenial(const QUrl& url, const QUrl& redirectURL)
{
    return isAuthorizationRedirect(url, redirectURL) &&
           valueFromURL(url, QStringLiteral("error_reason")) == QStringLiteral("user_denied");
}

} // namespace FacebookURLs
