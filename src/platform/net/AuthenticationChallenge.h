#pragma once
// One challenge of a server or proxy that wants credentials, read from the raw lines of its
// WWW-Authenticate or Proxy-Authenticate fields: the scheme ("Basic", "Digest", "NTLM", ...), its
// parameters (names in lower case, quoted values unquoted) or its single token (the base64 blob of
// an NTLM leg). A line may carry several challenges separated by commas, and a field may repeat;
// lines must not be joined first, since a comma inside a challenge cannot be told from one
// between challenges once they are.
//
//   for (const auto& challenge : AuthenticationChallenge::parse(headers.lines("WWW-Authenticate")))
//       if (challenge.isScheme("Digest")) ... challenge.parameter("nonce") ...
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

struct AuthenticationChallenge {
    QString scheme;
    QMap<QString, QString> parameters;
    QString token;

    bool isScheme(const QString& name) const
    {
        return scheme.compare(name, Qt::CaseInsensitive) == 0;
    }
    // The parameter's value; empty when absent.
    QString parameter(const QString& name) const { return parameters.value(name.toLower()); }
    bool hasParameter(const QString& name) const { return parameters.contains(name.toLower()); }

    // Every challenge of the lines, in order; a malformed piece ends the line it is on.
    static QList<AuthenticationChallenge> parse(const QStringList& lines);
};
