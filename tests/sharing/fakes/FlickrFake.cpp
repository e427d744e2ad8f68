// FlickrFake: the sign-in steps of BrowserSignInFake over GET, the REST and upload paths of its
// own; queries, bodies and redirects as the fakes share them (FakeReplies).
#include "sharing/fakes/FlickrFake.h"

#include <QString>

#include <algorithm>

namespace testsupport {
namespace {

using namespace FakeReplies;

const std::string oauthPath = "/services/oauth";
const std::string restPath = "/services/rest/";
const std::string uploadPath = "/services/upload/";
// Flickr's OAuth steps are sent over GET, and this method is what the shared steps are told to
// expect.
const std::string stepMethod = "GET";

ServerScript xmlReply(const std::string& content)
{
    return ServerScript::respond(200,
                                 "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n" + content + "\n",
                                 {{"Content-Type", "text/xml; charset=utf-8"}});
}

ServerScript serviceFailure(int code, const std::string& message)
{
    // The message sits inside an XML attribute, so it is HTML-escaped. For example, the quotes
    // around an unknown method name in restCall become &quot;.
    const std::string escaped = QString::fromStdString(message).toHtmlEscaped().toStdString();
    return xmlReply("<rsp stat=\"fail\">\n\t<err code=\"" + std::to_string(code) + "\" msg=\"" +
                    escaped + "\" />\n</rsp>");
}

} // namespace

FlickrFake::FlickrFake()
    : BrowserSignInFake(consumerKey, consumerSecret, {requestToken, requestSecret, verifier})
{
    // Each path is bound to its handler.
    server().on(oauthPath + "/request_token", [this](const RecordedRequest& request) {
        return issueRequestToken(request, stepMethod);
    });
    server().on(oauthPath + "/authorize",
                [this](const RecordedRequest& request) { return authorizePage(request); });
    server().on(oauthPath + "/access_token",
                [this](const RecordedRequest& request) { return accessTokenStep(request); });
    server().on(restPath, [this](const RecordedRequest& request) { return restCall(request); });
    server().on(uploadPath, [this](const RecordedRequest& request) { return upload(request); });
}

std::string FlickrFake::OAuthURL() const
{
    return server().url(oauthPath);
}

std::string FlickrFake::RESTURL() const
{
    return server().url(restPath);
}

std::string FlickrFake::uploadURL() const
{
    return server().url(uploadPath);
}

std::vector<std::vector<FormPart>> FlickrFake::uploads() const
{
    std::lock_guard lock(mutex_);
    return uploads_;
}

ServerScript FlickrFake::authorizePage(const RecordedRequest& request) const
{
    // perms must be read, write or delete. Anything else, including no perms at all, gets a plain
    // 400 and no redirect.
    const std::string permission = queryValue(request, "perms");
    if (permission != "read" && permission != "write" && permission != "delete")
        return ServerScript::respond(400, "Unknown permission");
    return redirectToCallback(request);
}

ServerScript FlickrFake::accessTokenStep(const RecordedRequest& request)
{
    OAuthlibCheck::Verdict verdict;
    // The shared step judges the request and fills verdict. Any refusal it makes is returned
    // unchanged.
    if (const auto refusal = refuseAccessTokenRequest(request, stepMethod, verdict))
        return *refusal;
    // Here the verifier is read from the signed OAuth parameters. TumblrFake reads it from the
    // form body instead.
    if (verdict.oauthValue("oauth_verifier") != verifier)
        return tokenRefusal("verifier_invalid");
    return formReply({{"fullname", fullName},
                      {"oauth_token", accessToken},
                      {"oauth_token_secret", accessSecret},
                      {"user_nsid", userNSID},
                      {"username", userName}});
}

std::optional<ServerScript> FlickrFake::signedWithAccessToken(const RecordedRequest& request,
                                                              const OAuthGate::FormFields& fields)
{
    const OAuthGate::Admission admission = gate().admit(request, accessSecret, fields);
    // An unknown token is refused as such: its secret, and so the signature, cannot be checked.
    if (admission.verdict.oauthValue("oauth_token") != accessToken)
        return serviceFailure(98, "Invalid auth token");
    // Once the token matches, every other refusal becomes code 96, whether it was a bad signature,
    // an unknown consumer or a reused nonce.
    if (admission.refusal)
        return serviceFailure(96, "Invalid signature");
    return std::nullopt;
}

ServerScript FlickrFake::restCall(const RecordedRequest& request)
{
    // A REST call has no form fields, so only the URL and the header parameters are signed.
    if (const auto refusal = signedWithAccessToken(request, {}))
        return *refusal;
    const std::string method = queryValue(request, "method");
    // Only flickr.test.login is answered. Any other method gets code 112 naming it; the name is
    // empty when the query has no method.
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
    // A body that cannot be parsed as multipart is refused as code 2 before the signature is
    // checked, so its nonce is never recorded.
    if (!parts)
        return serviceFailure(2, "No photo specified");
    // hasPhoto is worked out here but applied after the signature check. A well-signed upload
    // without a photo therefore records its nonce and is refused afterwards.
    const bool hasPhoto = std::any_of(parts->begin(), parts->end(), [](const FormPart& part) {
        return part.name == "photo" && !part.bytes.empty();
    });
    // Only the text parts are passed to the signature check. The file parts stay out of it.
    if (const auto refusal = signedWithAccessToken(request, textFields(*parts)))
        return *refusal;
    if (!hasPhoto)
        return serviceFailure(2, "No photo specified");
    {
        // Handlers run on the server's thread while tests call uploads(), so the list is guarded.
        std::lock_guard lock(mutex_);
        uploads_.push_back(*parts);
    }
    return xmlReply("<rsp stat=\"ok\">\n<photoid>" + photoID + "</photoid>\n</rsp>");
}

} // namespace testsupport
