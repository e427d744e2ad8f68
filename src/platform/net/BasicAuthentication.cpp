// BasicAuthentication: base64 without line breaks.
#include "platform/net/BasicAuthentication.h"

#include "platform/foundation/DataBase64.h"

// The value depends only on the pair: the user and password are joined with a colon, encoded as
// UTF-8, then base64-encoded; the line length 0 asks for one unbroken base64 line.
QString BasicAuthentication::authorizationValue(const QString& user, const QString& password)
{
    return QStringLiteral("Basic ") +
           DataBase64::base64EncodingWithLineLength((user + ':' + password).toUtf8(), 0);
}

std::optional<QString> BasicAuthentication::makeAuthorization(const HTTPCredentials& credentials,
                                                              const QString&, const QString&)
{
    // The method and request target are ignored, so every request gets the same value until the
    // credentials change.
    return authorizationValue(credentials.user, credentials.password);
}
