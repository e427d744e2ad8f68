// FacebookGraphFake: queries and form bodies are read with Qt's own query parser ("+" read as a
// space, as servers do) and answers written with Qt's JSON writer, apart from the product's code.
#include "sharing/fakes/FacebookGraphFake.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <algorithm>

namespace testsupport {
namespace {

// The decoded value of name in a query or URL-encoded form; empty when absent.
std::string fieldOf(std::string text, const char* name)
{
    std::replace(text.begin(), text.end(), '+', ' ');
    const QUrlQuery fields(QString::fromStdString(text));
    return fields.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded).toStdString();
}

std::string queryOf(const RecordedRequest& request)
{
    const auto question = request.target.find('?');
    return question == std::string::npos ? std::string() : request.target.substr(question + 1);
}

ServerScript json(int status, const QJsonObject& object)
{
    return ServerScript::respond(status,
                                 QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString(),
                                 {{"Content-Type", "application/json; charset=UTF-8"}});
}

ServerScript expiredToken()
{
    return json(400, {{"error", QJsonObject{{"message", "Error validating access token"},
                                            {"type", "OAuthException"},
                                            {"code", 190}}}});
}

bool carriesToken(const RecordedRequest& request)
{
    return fieldOf(queryOf(request), "access_token") == FacebookGraphFake::accessToken;
}

} // namespace

FacebookGraphFake::FacebookGraphFake()
    : server_({.tls = &TestCertificateAuthority::shared().localhost()})
{
    server_.on("/me", [this](const RecordedRequest& request) { return me(request); });
    server_.on("/me/albums",
               [this](const RecordedRequest& request) { return albumsEndpoint(request); });
}

void FacebookGraphFake::setAlbums(std::vector<Album> albums)
{
    std::lock_guard lock(mutex_);
    albums_ = std::move(albums);
}

std::vector<FacebookGraphFake::Album> FacebookGraphFake::albums() const
{
    std::lock_guard lock(mutex_);
    return albums_;
}

ServerScript FacebookGraphFake::me(const RecordedRequest& request) const
{
    if (!carriesToken(request))
        return expiredToken();
    return json(200, {{"id", "4"}, {"name", QString::fromStdString(userName)}});
}

ServerScript FacebookGraphFake::albumsEndpoint(const RecordedRequest& request)
{
    if (!carriesToken(request))
        return expiredToken();
    if (request.method == "POST")
        return createAlbum(request);
    return listAlbums();
}

ServerScript FacebookGraphFake::listAlbums() const
{
    std::lock_guard lock(mutex_);
    QJsonArray data;
    for (const Album& album : albums_)
        data.append(QJsonObject{{"id", QString::fromStdString(album.id)},
                                {"name", QString::fromStdString(album.name)},
                                {"can_upload", album.canUpload}});
    return json(200, {{"data", data}});
}

ServerScript FacebookGraphFake::createAlbum(const RecordedRequest& request)
{
    const std::string name = fieldOf(request.body, "name");
    if (name.empty())
        return json(400, {{"error", QJsonObject{{"message", "(#100) Invalid parameter"}}}});
    std::lock_guard lock(mutex_);
    const std::string id = std::to_string(nextAlbumID_++);
    albums_.push_back({id, name, true});
    return json(200, {{"id", QString::fromStdString(id)}});
}

} // namespace testsupport
