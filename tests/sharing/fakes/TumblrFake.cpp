// TumblrFake: the sign-in steps of BrowserSignInFake over POST, the API paths of its own; JSON
// replies written with Qt's own writer, apart from the product's.
#include "sharing/fakes/TumblrFake.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace testsupport {
namespace {

using namespace FakeReplies;

const std::string blogPathPrefix = "/v2/blog/";
const std::string postPathSuffix = "/post";
// Tumblr's OAuth steps are sent over POST.
const std::string stepMethod = "POST";

ServerScript jsonReply(int status, const QString& message, const QJsonValue& response,
                       const QJsonArray& errors = {})
{
    // The HTTP status is also repeated as meta.status. An errors array is added only when it is
    // not empty.
    QJsonObject reply{{"meta", QJsonObject{{"status", status}, {"msg", message}}},
                      {"response", response}};
    if (!errors.isEmpty())
        reply.insert("errors", errors);
    return ServerScript::respond(status,
                                 QJsonDocument(reply).toJson(QJsonDocument::Compact).toStdString(),
                                 {{"Content-Type", "application/json; charset=utf-8"}});
}

ServerScript notAuthorized()
{
    // Every authorization failure gets the same 401, with an empty response and one error, code
    // 1016.
    return jsonReply(401, "Not Authorized", QJsonArray(),
                     QJsonArray{QJsonObject{{"title", "Unauthorized"},
                                            {"code", 1016},
                                            {"message", "Unable to authorize"}}});
}

// The verifier of an access-token request: in the form body, where the panel sends it.
std::string bodyVerifier(const RecordedRequest& request)
{
    QString body = QString::fromStdString(request.body);
    // QUrlQuery does not read '+' as a space, so it is replaced first; an encoded %2B still
    // decodes to '+'. For example "oauth_verifier=a+b" gives "a b".
    body.replace('+', ' ');
    return QUrlQuery(body).queryItemValue("oauth_verifier", QUrl::FullyDecoded).toStdString();
}

// The blog host of a post's path; empty when the path is not a post's.
std::string postHost(const std::string& path)
{
    // The path must start with the prefix, end with the suffix, and leave at least one character
    // between them. With a 9-character prefix and a 5-character suffix, "/v2/blog//post" (14
    // characters) gives "", while "/v2/blog/ann.x/post" gives "ann.x".
    if (path.rfind(blogPathPrefix, 0) != 0 ||
        path.size() <= blogPathPrefix.size() + postPathSuffix.size() ||
        path.compare(path.size() - postPathSuffix.size(), postPathSuffix.size(), postPathSuffix) !=
            0)
        return {};
    return path.substr(blogPathPrefix.size(),
                       path.size() - blogPathPrefix.size() - postPathSuffix.size());
}

} // namespace

TumblrFake::TumblrFake()
    : BrowserSignInFake(consumerKey, consumerSecret, {requestToken, requestSecret, verifier}),
      blogs_{{"ann", "Ann's photos"}, {"ann-travels", "Travels"}}
{
    server().on("/oauth/request_token", [this](const RecordedRequest& request) {
        return issueRequestToken(request, stepMethod);
    });
    server().on("/oauth/authorize",
                [this](const RecordedRequest& request) { return redirectToCallback(request); });
    server().on("/oauth/access_token",
                [this](const RecordedRequest& request) { return accessTokenStep(request); });
    server().on("/v2/user/info",
                [this](const RecordedRequest& request) { return userInfo(request); });
    // Post paths are registered only for the blogs present at construction.
    for (const Blog& blog : blogs_) {
        // For example, blog "ann" gets "/v2/blog/ann." + blogDomain + "/post".
        const std::string path = blogPathPrefix + blog.name + "." + blogDomain + postPathSuffix;
        server().on(path, [this](const RecordedRequest& request) { return post(request); });
    }
}

std::string TumblrFake::siteURL() const
{
    return server().url("/");
}

void TumblrFake::setBlogs(std::vector<Blog> blogs)
{
    std::lock_guard lock(mutex_);
    // This changes what userInfo lists, but registers no new post paths.
    blogs_ = std::move(blogs);
}

std::vector<TumblrFake::Post> TumblrFake::posts() const
{
    std::lock_guard lock(mutex_);
    return posts_;
}

ServerScript TumblrFake::accessTokenStep(const RecordedRequest& request)
{
    OAuthlibCheck::Verdict verdict;
    if (const auto refusal = refuseAccessTokenRequest(request, stepMethod, verdict))
        return *refusal;
    // Here the verifier is taken from the form body, not from the OAuth parameters.
    if (bodyVerifier(request) != verifier)
        return tokenRefusal("verifier_invalid");
    return formReply({{"oauth_token", accessToken}, {"oauth_token_secret", accessSecret}});
}

std::optional<ServerScript> TumblrFake::signedWithAccessToken(const RecordedRequest& request,
                                                              const OAuthGate::FormFields& fields)
{
    const OAuthGate::Admission admission = gate().admit(request, accessSecret, fields);
    // A refusal from the gate and a wrong token both get the same notAuthorized reply.
    if (admission.refusal || admission.verdict.oauthValue("oauth_token") != accessToken)
        return notAuthorized();
    return std::nullopt;
}

ServerScript TumblrFake::userInfo(const RecordedRequest& request)
{
    if (request.method != "POST")
        return ServerScript::respond(405, "POST only");
    if (const auto refusal = signedWithAccessToken(request, {}))
        return *refusal;
    // The blog list is copied under the lock, because setBlogs may run on another thread.
    QJsonArray blogs;
    {
        std::lock_guard lock(mutex_);
        for (const Blog& blog : blogs_)
            blogs.append(QJsonObject{{"name", QString::fromStdString(blog.name)},
                                     {"title", QString::fromStdString(blog.title)}});
    }
    // The user's name is always "ann".
    return jsonReply(200, "OK",
                     QJsonObject{{"user", QJsonObject{{"name", "ann"}, {"blogs", blogs}}}});
}

ServerScript TumblrFake::post(const RecordedRequest& request)
{
    if (request.method != "POST")
        return ServerScript::respond(405, "POST only");
    // A body that cannot be parsed as multipart gets 400 before the signature is checked, so its
    // nonce is never recorded.
    const auto parts = MultipartFormParser::parse(request.header("Content-Type"), request.body);
    if (!parts)
        return jsonReply(
            400, "Bad Request", QJsonArray(),
            QJsonArray{QJsonObject{{"title", "Bad Request"}, {"message", "Not a form"}}});
    // Only the text parts are signed.
    if (const auto refusal = signedWithAccessToken(request, textFields(*parts)))
        return *refusal;
    {
        std::lock_guard lock(mutex_);
        // The blog host is taken from the request path and stored with all the parts.
        posts_.push_back({postHost(request.path()), *parts});
    }
    // Every accepted post gets 201 and the same id.
    return jsonReply(201, "Created", QJsonObject{{"id", 1234567}});
}

} // namespace testsupport
