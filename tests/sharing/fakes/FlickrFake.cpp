// FlickrFake: queries and form bodies are read with Qt's own parsers, apart from the product's
// readers; token bodies are written the way the service writes them (percent-encoded pairs).
#include "sharing/fakes/FlickrFake.h"

#include <QString>
#include <QUrl>
#include <QUrlQuery>

namespace testsupport {
namespace {

const std::string oauthPath = "/services/oauth";
const std::string restPath = "/services/rest/";
const std::string uploadPath = "/services/upload/";

std::string queryValue(const RecordedRequest& request, const char* name)
{
    const QUrl url(QString::fromStdString("https://fake" + request.target));
    return QUrlQuery(url).queryItemValue(name, QUrl::FullyDecoded).toStdString();
}

std::string encoded(const std::string& text)
{
    return QUrl::toPercentEncoding(QString::fromStdString(text)).toStdString();
}

std::string pairs(const std::vector<std::pair<std::string, std::string>>& values)
{
    std::string body;
    for (const auto& [name, value] : values)
        body += (body.empty() ? "" : "&") + name + "=" + encoded(value);
    return body;
}

ServerScript tokenRefusal(const std::string& problem)
{
    return ServerScript::respond(401, "oauth_problem=" + problem, {{"Content-Type", "text/plain"}});
}

ServerScript formReply(const std::string& body)
{
    return ServerScript::respond(200, body, {{"Content-Type", "text/plain; charset=utf-8"}});
}

ServerScript xmlReply(const std::string& content)
{
    return ServerScript::respond(200,
                                 "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n" + content + "\n",
                                 {{"Content-Type", "text/xml; charset=utf-8"}});
}

ServerScript serviceFailure(int code, const std::string& message)
{
    const std::string escaped = QString::fromStdString(message).toHtmlEscaped().toStdString();
    return xmlReply("<rsp stat=\"fail\">\n\t<err code=\"" + std::to_string(code) + "\" msg=\"" +
                    escaped + "\" />\n</rsp>");
}

} // namespace

FlickrFake::FlickrFake()
    : server_({.tls = &TestCertificateAuthority::shared().localhost()}),
      gate_(consumerKey, consumerSecret,
            [this](const RecordedRequest& request) { return server_.url(request.target); })
{
    server_.on(oauthPath + "/request_token",
               [this](const RecordedRequest& request) { return requestTokenStep(request); });
    server_.on(oauthPath + "/authorize",
               [this](const RecordedRequest& request) { return authorizePage(request); });
    server_.on(oauthPath + "/access_token",
               [this](const RecordedRequest& request) { return accessTokenStep(request); });
    server_.on(restPath, [this](const RecordedRequest& request) { return restCall(request); });
    server_.on(uploadPath, [this](const RecordedRequest& request) { return upload(request); });
}

std::string FlickrFake::OAuthURL() const
{
    return server_.url(oauthPath);
}

std::string FlickrFake::RESTURL() const
{
    return server_.url(restPath);
}

std::string FlickrFake::uploadURL() const
{
    return server_.url(uploadPath);
}

std::vector<RecordedRequest> FlickrFake::requestsFor(const std::string& path) const
{
    std::vector<RecordedRequest> found;
    for (const RecordedRequest& request : server_.requests()) {
        if (request.path() == path)
            found.push_back(request);
    }
    return found;
}

OAuthlibCheck::Verdict FlickrFake::verify(const RecordedRequest& request,
                                          const std::string& tokenSecret,
                                          const OAuthGate::FormFields& formFields) const
{
    return gate_.verify(request, tokenSecret, formFields);
}

std::vector<std::vector<FormPart>> FlickrFake::uploads() const
{
    std::lock_guard lock(mutex_);
    return uploads_;
}

std::string FlickrFake::callback() const
{
    std::lock_guard lock(mutex_);
    return callback_;
}

ServerScript FlickrFake::requestTokenStep(const RecordedRequest& request)
{
    if (request.method != "GET")
        return ServerScript::respond(405, "GET only");
    const OAuthGate::Admission admission = gate_.admit(request, "");
    if (admission.refusal)
        return tokenRefusal("signature_invalid");
    const std::string callback = admission.verdict.oauthValue("oauth_callback");
    if (callback.empty())
        return ServerScript::respond(
            400, "oauth_problem=parameter_absent&oauth_parameters_absent=oauth_callback");
    {
        std::lock_guard lock(mutex_);
        callback_ = callback;
    }
    return formReply(pairs({{"oauth_callback_confirmed", "true"},
                            {"oauth_token", requestToken},
                            {"oauth_token_secret", requestSecret}}));
}

ServerScript FlickrFake::authorizePage(const RecordedRequest& request) const
{
    const std::string permission = queryValue(request, "perms");
    if (queryValue(request, "oauth_token") != requestToken || callback().empty())
        return ServerScript::respond(400, "Unknown request token");
    if (permission != "read" && permission != "write" && permission != "delete")
        return ServerScript::respond(400, "Unknown permission");
    const std::string target = callback();
    const std::string separator = target.find('?') == std::string::npos ? "?" : "&";
    const std::string location =
        target + separator + pairs({{"oauth_token", requestToken}, {"oauth_verifier", verifier}});
    return ServerScript::respond(302, "", {{"Location", location}});
}

ServerScript FlickrFake::accessTokenStep(const RecordedRequest& request)
{
    if (request.method != "GET")
        return ServerScript::respond(405, "GET only");
    const OAuthGate::Admission admission = gate_.admit(request, requestSecret);
    if (admission.refusal)
        return tokenRefusal("signature_invalid");
    const OAuthlibCheck::Verdict& verdict = admission.verdict;
    if (verdict.oauthValue("oauth_token") != requestToken)
        return tokenRefusal("token_rejected");
    if (verdict.oauthValue("oauth_verifier") != verifier)
        return tokenRefusal("verifier_invalid");
    return formReply(pairs({{"fullname", fullName},
                            {"oauth_token", accessToken},
                            {"oauth_token_secret", accessSecret},
                            {"user_nsid", userNSID},
                            {"username", userName}}));
}

std::optional<ServerScript> FlickrFake::signedWithAccessToken(const RecordedRequest& request,
                                                              const OAuthGate::FormFields& fields)
{
    const OAuthGate::Admission admission = gate_.admit(request, accessSecret, fields);
    // An unknown token is refused as such: its secret, and so the signature, cannot be checked.
    if (admission.verdict.oauthValue("oauth_token") != accessToken)
        return serviceFailure(98, "Invalid auth token");
    if (admission.refusal)
        return serviceFailure(96, "Invalid signature");
    return std::nullopt;
}

ServerScript FlickrFake::restCall(const RecordedRequest& request)
{
    if (const auto refusal = signedWithAccessToken(request, {}))
        return *refusal;
    const std::string method = queryValue(request, "method");
    if (method != "flickr.test.login")
        return serviceFailure(112, "Method \"" + method + "\" not found");
    return xmlReply("<rsp stat=\"ok\">\n<user id=\"" + userNSID +
                    "\" path_alias=\"\">\n\t<username>" + userName +
                    "</username>\n</user>\n</rsp>");
}

ServerScript FlickrFake::upload(const RecordedRequest& request)
{
    if (request.method != "POST")
        return ServerScript::respond(405, "POST only");
    const auto parts = MultipartFormParser::parse(request.header("Content-Type"), request.body);
    if (!parts)
        return serviceFailure(2, "No photo specified");
    OAuthGate::FormFields fields;
    bool hasPhoto = false;
    for (const FormPart& part : *parts) {
        if (part.fileName.empty())
            fields.emplace_back(part.name, part.bytes);
        hasPhoto = hasPhoto || (part.name == "photo" && !part.bytes.empty());
    }
    if (const auto refusal = signedWithAccessToken(request, fields))
        return *refusal;
    if (!hasPhoto)
        return serviceFailure(2, "No photo specified");
    {
        std::lock_guard lock(mutex_);
        uploads_.push_back(*parts);
    }
    return xmlReply("<rsp stat=\"ok\">\n<photoid>" + photoID + "</photoid>\n</rsp>");
}

} // namespace testsupport
