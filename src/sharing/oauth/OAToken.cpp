// OAToken: a body without a key or a secret is no token. An empty secret is a real one (a service
// may give it) but a missing one means the reply was something else, an error page for instance.
#include "sharing/oauth/OAToken.h"

#include "sharing/oauth/OAPercentEncoding.h"

namespace {

const QString keyName = QStringLiteral("oauth_token");
const QString secretName = QStringLiteral("oauth_token_secret");

} // namespace

std::optional<OAToken> OAToken::fromHTTPResponseBody(const QString& body)
{
    std::optional<QString> key;
    std::optional<QString> secret;
    for (const OARequestParameter& pair : OAPercentEncoding::decodeForm(body.toUtf8())) {
        if (pair.name() == keyName && !key)
            key = pair.value();
        else if (pair.name() == secretName && !secret)
            secret = pair.value();
    }
    if (!key || key->isEmpty() || !secret)
        return std::nullopt;
    return OAToken(*key, *secret);
}

QString OAToken::HTTPResponseBody() const
{
    return OAPercentEncoding::formEncode({{keyName, key_}, {secretName, secret_}});
}
