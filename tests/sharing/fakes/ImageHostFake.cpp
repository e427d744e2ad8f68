// ImageHostFake: replies are written with Qt's JSON writer, apart from the product's JSON code.
#include "sharing/fakes/ImageHostFake.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace testsupport {
namespace {

ServerScript jsonReply(int status, const QJsonObject& body)
{
    return ServerScript::respond(status,
                                 QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(),
                                 {{"Content-Type", "application/json"}});
}

ServerScript hostError(int status, const std::string& message)
{
    // For example, hostError(401, "Invalid API key") answers with status 401 and
    // {"errors":[{"code":401,"message":"Invalid API key"}]}.
    const QJsonObject error{{"code", status}, {"message", QString::fromStdString(message)}};
    return jsonReply(status, QJsonObject{{"errors", QJsonArray{error}}});
}

} // namespace

ImageHostFake::ImageHostFake(EchoCheck checkEcho)
    : checkEcho_(std::move(checkEcho)),
      server_({.tls = &TestCertificateAuthority::shared().localhost()})
{
    // The upload path is the only one registered here.
    server_.on(uploadPath, [this](const RecordedRequest& request) { return upload(request); });
}

std::string ImageHostFake::baseURL() const
{
    return server_.url("");
}

std::string ImageHostFake::photoURL() const
{
    return server_.url("/" + photoID);
}

std::vector<ImageHostFake::Upload> ImageHostFake::uploads() const
{
    std::lock_guard lock(mutex_);
    return uploads_;
}

// The first part with that name wins. The pointer stays valid only while this Upload and its parts
// are left unchanged.
const FormPart* ImageHostFake::Upload::part(const std::string& name) const
{
    for (const FormPart& candidate : parts) {
        if (candidate.name == name)
            return &candidate;
    }
    return nullptr;
}

std::string ImageHostFake::Upload::field(const std::string& name) const
{
    const FormPart* found = part(name);
    // A missing part and an empty part both give "".
    return found != nullptr ? found->bytes : std::string();
}

ServerScript ImageHostFake::upload(const RecordedRequest& request)
{
    // The checks run in this order: method, form, key, media, then echo. The first that fails
    // decides the error, so a form lacking both key and media gets 401 "Invalid API key".
    if (request.method != "POST")
        return hostError(405, "POST only");
    const auto parts = MultipartFormParser::parse(request.header("Content-Type"), request.body);
    if (!parts)
        return hostError(400, "The request is not a form");
    // Both echo headers are kept with the parts, so tests can inspect what was sent.
    Upload accepted{*parts, request.header("X-Auth-Service-Provider"),
                    request.header("X-Verify-Credentials-Authorization")};
    if (accepted.field("key") != apiKey)
        return hostError(401, "Invalid API key");
    const FormPart* media = accepted.part("media");
    if (media == nullptr || media->bytes.empty())
        return hostError(400, "No media was uploaded");
    // checkEcho_ judges the provider and the authorization, and any message it returns becomes the
    // text of a 401.
    if (const auto refusal = checkEcho_(accepted.provider, accepted.echo))
        return hostError(401, *refusal);
    // The message is read before accepted is moved into uploads_, after which its parts can no
    // longer be relied on.
    const QString message = QString::fromStdString(accepted.field("message"));
    {
        std::lock_guard lock(mutex_);
        uploads_.push_back(std::move(accepted));
    }
    // The reply echoes the form's "message" as "text".
    return jsonReply(200, QJsonObject{{"id", QString::fromStdString(photoID)},
                                      {"text", message},
                                      {"url", QString::fromStdString(photoURL())}});
}

} // namespace testsupport
