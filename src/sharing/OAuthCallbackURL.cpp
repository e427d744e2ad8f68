// OAuthCallbackURL: the address is compared as text, as the browser handed it over, so that
// "quorvel://callbackx?..." or a base followed by a path never passes for the callback.
#include "sharing/OAuthCallbackURL.h"

#include <QStringList>

namespace OAuthCallbackURL {

QueryParameters splitQuery(const QString& query, QString (*decodePart)(const QString& part))
{
    QueryParameters parameters;
    for (const QString& piece : query.split('&')) {
        const qsizetype equals = piece.indexOf('=');
        if (equals < 0)
            continue;
        parameters.insert(decodePart(piece.left(equals)), decodePart(piece.mid(equals + 1)));
    }
    return parameters;
}

std::optional<Parameters> extract(const QUrl& url, const QString& baseURL, QueryParser parse)
{
    const QString prefix = baseURL + '?';
    const QString text = url.toString(QUrl::FullyEncoded);
    if (!text.startsWith(prefix) || text.size() == prefix.size())
        return std::nullopt;
    const QueryParameters query = parse(text.mid(prefix.size()));
    const auto token = query.constFind(QStringLiteral("oauth_token"));
    const auto verifier = query.constFind(QStringLiteral("oauth_verifier"));
    if (token == query.cend() || verifier == query.cend())
        return std::nullopt;
    return Parameters{*token, *verifier, query.value(QStringLiteral("state"))};
}

} // namespace OAuthCallbackURL
