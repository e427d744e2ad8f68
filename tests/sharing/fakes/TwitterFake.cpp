// TwitterFake: form bodies are read with Qt's own query parser (with "+" as a space), apart from
// the product's reader.
#include "sharing/fakes/TwitterFake.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace testsupport {
namespace {

// The one path an OAuth echo may name. `verifyCredentialsURL` builds the provider address from it,
// and `checkEcho` rebuilds the signed call with it, so the provider comparison and the signature
// base always agree.
const std::string verifyCredentialsPath = "/1/account/verify_credentials.json";

// Reads one field of a form body. Each "+" becomes a space before `QUrlQuery` fully decodes the
// value, so "x_auth_password=right+p%40ss+word%26%3D" yields "right p@ss word&=". A literal plus
// must arrive as %2B to survive. A field that is absent yields an empty string, which never equals
// the fake's non-empty user name or password.
std::string formValue(const std::string& body, const char* name)
{
    QString text = QString::fromStdString(body);
    text.replace('+', ' ');
    return QUrlQuery(text).queryItemValue(name, QUrl::FullyDecoded).toStdString();
}

// The service's plain-text refusal: status 401 with the reason as the whole body.
ServerScript unauthorized(const std::string& reason)
{
    return ServerScript::respond(401, reason, {{"Content-Type", "text/plain"}});
}

} // namespace

// `gate_` gets a function that turns a request's target into this server's full address. `server_`
// is declared before `gate_`, so it is built first, and the `this` the lambda captures always
// reaches a constructed server.
TwitterFake::TwitterFake()
    : server_({.tls = &TestCertificateAuthority::shared().localhost()}),
      gate_(consumerKey, consumerSecret,
            [this](const RecordedRequest& request) { return server_.url(request.target); })
{
    // Only these two paths get handlers here. Both bind `this`, so the server must not outlive the
    // fake.
    server_.on("/oauth/access_token",
               [this](const RecordedRequest& request) { return accessToken(request); });
    server_.on("/1/statuses/update.json",
               [this](const RecordedRequest& request) { return statusUpdate(request); });
}

// Host and port with no scheme, plus "/1". A server on port 5443 gives "localhost:5443/1";
// `searchDomain` is the same without "/1".
std::string TwitterFake::APIDomain() const
{
    return "localhost:" + std::to_string(server_.port()) + "/1";
}

std::string TwitterFake::searchDomain() const
{
    return "localhost:" + std::to_string(server_.port());
}

std::string TwitterFake::OAuthURL() const
{
    return server_.url("/oauth");
}

OAuthlibCheck::Verdict TwitterFake::verify(const RecordedRequest& request,
                                           const std::string& tokenSecret) const
{
    return gate_.verify(request, tokenSecret);
}

std::string TwitterFake::verifyCredentialsURL() const
{
    return server_.url(verifyCredentialsPath);
}

// A wrong provider is answered before the gate sees the header. Otherwise the call is rebuilt as
// the GET the echo signs and admitted with `issuedSecret` as token secret, so a bad signature or a
// repeated nonce is refused the same way as for a live request.
std::optional<std::string> TwitterFake::checkEcho(const std::string& provider,
                                                  const std::string& authorization)
{
    if (provider != verifyCredentialsURL())
        return "Unknown service provider";
    RecordedRequest call;
    call.method = "GET";
    call.target = verifyCredentialsPath;
    call.headers = {{"Authorization", authorization}};
    const OAuthGate::Admission admission = gate_.admit(call, issuedSecret);
    if (admission.refusal)
        return "Could not authenticate you (" + admission.refusal->line + ")";
    // A signature that checks out is still refused when it names a token other than `issuedToken`.
    if (admission.verdict.oauthValue("oauth_token") != issuedToken)
        return "Invalid or expired token";
    return std::nullopt;
}

std::vector<std::string> TwitterFake::refusals() const
{
    return gate_.refusals();
}

std::optional<ServerScript> TwitterFake::refuseUnlessSigned(const RecordedRequest& request,
                                                            const std::string& tokenSecret)
{
    using Kind = OAuthGate::Refusal::Kind;
    const auto refusal = gate_.admit(request, tokenSecret).refusal;
    if (!refusal)
        return std::nullopt;
    // `ReusedNonce` breaks to the shared return below, as would any kind this switch does not
    // list.
    switch (refusal->kind) {
    case Kind::BadSignature:
        return unauthorized("Invalid signature");
    case Kind::UnknownConsumer:
        return unauthorized("Unknown application");
    case Kind::ReusedNonce:
        break;
    }
    return unauthorized("Nonce already used");
}

// The xAuth step. It is signed by the consumer alone (empty token secret), and the three x_auth
// fields must all match exactly. The reply is form-encoded with token and secret percent-encoded:
// "42-issued token" is sent as "42-issued%20token" and "issued/secret=+" as
// "issued%2Fsecret%3D%2B".
ServerScript TwitterFake::accessToken(const RecordedRequest& request)
{
    if (request.method != "POST")
        return ServerScript::respond(405, "POST only");
    if (auto refusal = refuseUnlessSigned(request, ""))
        return *refusal;
    // Any one wrong field gets the same refusal, so the reply does not tell which field was wrong.
    if (formValue(request.body, "x_auth_mode") != "client_auth" ||
        formValue(request.body, "x_auth_username") != username ||
        formValue(request.body, "x_auth_password") != password)
        return unauthorized("Invalid user name or password");
    const QString body =
        QStringLiteral("oauth_token=%1&oauth_token_secret=%2&user_id=42&screen_name=ann")
            .arg(QUrl::toPercentEncoding(QString::fromStdString(issuedToken)),
                 QUrl::toPercentEncoding(QString::fromStdString(issuedSecret)));
    return ServerScript::respond(200, body.toStdString(),
                                 {{"Content-Type", "text/html; charset=utf-8"}});
}

// A signature is checked only when an Authorization header is present; an unsigned update gets 200
// too. The reply echoes the decoded status text with the fixed id 77 as compact JSON.
ServerScript TwitterFake::statusUpdate(const RecordedRequest& request)
{
    if (request.method != "POST")
        return ServerScript::respond(405, "POST only");
    if (!request.header("Authorization").empty()) {
        if (auto refusal = refuseUnlessSigned(request, issuedSecret))
            return *refusal;
    }
    const QJsonObject status{{"id", 77},
                             {"text", QString::fromStdString(formValue(request.body, "status"))}};
    return ServerScript::respond(200,
                                 QJsonDocument(status).toJson(QJsonDocument::Compact).toStdString(),
                                 {{"Content-Type", "application/json"}});
}

} // namespace testsupport
