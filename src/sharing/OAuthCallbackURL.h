#pragma once
// The address a web service sends the browser back to once the user has approved a sign-in:
// "quorvel://callback?..." with the request token ("oauth_token"), the verifier
// ("oauth_verifier") and the state our sign-in put into it ("state"). Each service's code splits
// the query its own way (with or without percent-decoding); the rules shared by all are here.
#include <QHash>
#include <QString>
#include <QUrl>

#include <optional>

namespace OAuthCallbackURL {

// What every sign-in asks the service to call back.
inline const QString base = QStringLiteral("quorvel://callback");

using QueryParameters = QHash<QString, QString>;
using QueryParser = QueryParameters (*)(const QString& query);

struct Parameters {
    QString requestToken;
    QString verifier;
    // Empty when the callback carries none.
    QString state;
};

// Splits a query at each "&" and each piece at its first "=", mapping the name to the value,
// both passed through decodePart; a piece without "=" is left out and a later name replaces an
// earlier one.
QueryParameters splitQuery(const QString& query, QString (*decodePart)(const QString& part));

// The callback's parameters when url, written out in full, is baseURL followed by "?" and a
// non-empty query (split by parse) that holds both "oauth_token" and "oauth_verifier".
std::optional<Parameters> extract(const QUrl& url, const QString& baseURL, QueryParser parse);

} // namespace OAuthCallbackURL
