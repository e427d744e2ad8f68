// FacebookGraphFake: queries and form bodies are read with Qt's own query parser ("+" read as a
// space, as servers do) and answers written with Qt's JSON writer, apart from the product's code.
#include "sharing/fakes/FacebookGraphFake.h"

#include "support/net/MultipartFormParser.h"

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
    // QUrlQuery leaves '+' as it is, so pluses become spaces before decoding, while %2B still
    // decodes to '+', e.g. "a+b%2B" gives "a b+".
    std::replace(text.begin(), text.end(), '+', ' ');
    const QUrlQuery fields(QString::fromStdString(text));
    return fields.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded).toStdString();
}

std::string queryOf(const RecordedRequest& request)
{
    const auto question = request.target.find('?');
    // Everything after the first '?', or empty without one; then carriesToken fails and the
    // request is answered as an expired token.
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
    // Every endpoint answers a request without the right access_token with this 400 and code 190.
    return json(400, {{"error", QJsonObject{{"message", "Error validating access token"},
                                            {"type", "OAuthException"},
                                            {"code", 190}}}});
}

bool carriesToken(const RecordedRequest& request)
{
    // The token is read from the query only, so one sent in a form body is not seen.
    return fieldOf(queryOf(request), "access_token") == FacebookGraphFake::accessToken;
}

ServerScript invalidParameter(const char* message)
{
    return json(400, {{"error", QJsonObject{{"message", message}, {"code", 100}}}});
}

// Every field of a URL-encoded form, decoded.
std::map<std::string, std::string> formFields(std::string body)
{
    // Pluses are replaced before decoding, as in fieldOf, and a repeated key keeps its last value.
    std::replace(body.begin(), body.end(), '+', ' ');
    std::map<std::string, std::string> fields;
    for (const auto& [key, value] :
         QUrlQuery(QString::fromStdString(body)).queryItems(QUrl::FullyDecoded))
        fields[key.toStdString()] = value.toStdString();
    return fields;
}

} // namespace

FacebookGraphFake::FacebookGraphFake()
    : server_({.tls = &TestCertificateAuthority::shared().localhost()})
{
    // /me/photos is served from the start, while album photo paths are added as albums appear.
    server_.on("/me", [this](const RecordedRequest& request) { return me(request); });
    server_.on("/me/albums",
               [this](const RecordedRequest& request) { return albumsEndpoint(request); });
    server_.on("/me/feed", [this](const RecordedRequest& request) { return receivePost(request); });
    servePhotosOf("/me");
}

void FacebookGraphFake::setAlbums(std::vector<Album> albums)
{
    std::lock_guard lock(mutex_);
    albums_ = std::move(albums);
    // Each album gets its own photo endpoint, /<id>/photos; the list itself is replaced as a
    // whole.
    for (const Album& album : albums_)
        servePhotosOf("/" + album.id);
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
    // POST creates an album; every other method lists them.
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
    // Ids come from nextAlbumID_, and the new album always accepts uploads.
    const std::string id = std::to_string(nextAlbumID_++);
    albums_.push_back({id, name, true});
    servePhotosOf("/" + id);
    return json(200, {{"id", QString::fromStdString(id)}});
}

std::vector<FacebookGraphFake::Photo> FacebookGraphFake::photos() const
{
    std::lock_guard lock(mutex_);
    return photos_;
}

std::vector<FacebookGraphFake::Post> FacebookGraphFake::posts() const
{
    std::lock_guard lock(mutex_);
    return posts_;
}

void FacebookGraphFake::servePhotosOf(const std::string& albumPath)
{
    server_.on(albumPath + "/photos",
               [this](const RecordedRequest& request) { return receivePhoto(request); });
}

ServerScript FacebookGraphFake::receivePhoto(const RecordedRequest& request)
{
    if (!carriesToken(request))
        return expiredToken();
    const auto parts = MultipartFormParser::parse(request.header("Content-Type"), request.body);
    // The token is checked before the method and body, so a tokenless GET still gets the
    // expired-token answer.
    if (request.method != "POST" || !parts)
        return invalidParameter("(#324) Requires upload file");
    Photo photo{request.path(), {}, {}, {}};
    // A later part with the same name overwrites an earlier one; parts with other names are
    // ignored.
    for (const FormPart& part : *parts) {
        if (part.name == "caption")
            photo.caption = part.bytes;
        if (part.name == "media") {
            photo.media = part.bytes;
            photo.mediaType = part.contentType;
        }
    }
    // A body without a non-empty media part is refused, even with a caption.
    if (photo.media.empty())
        return invalidParameter("(#324) Requires upload file");
    std::lock_guard lock(mutex_);
    photos_.push_back(photo);
    const QString id = QString::number(nextObjectID_++);
    // Photos and posts share nextObjectID_, and the post id prefixes the user id from /me, e.g.
    // counter 7 gives id "7" and post_id "4_7".
    return json(200, {{"id", id}, {"post_id", "4_" + id}});
}

ServerScript FacebookGraphFake::receivePost(const RecordedRequest& request)
{
    if (!carriesToken(request))
        return expiredToken();
    std::lock_guard lock(mutex_);
    // The path is stored with the fields, so tests can tell feed posts from likes, which go into
    // the same list.
    posts_.push_back({request.path(), formFields(request.body)});
    const std::string id = "4_" + std::to_string(nextObjectID_++);
    // A likes endpoint exists only for posts created here, at /4_N/likes.
    server_.on("/" + id + "/likes",
               [this](const RecordedRequest& like) { return receiveLike(like); });
    return json(200, {{"id", QString::fromStdString(id)}});
}

ServerScript FacebookGraphFake::receiveLike(const RecordedRequest& request)
{
    if (!carriesToken(request))
        return expiredToken();
    std::lock_guard lock(mutex_);
    posts_.push_back({request.path(), formFields(request.body)});
    // A like is answered with the bare JSON literal true, not an object.
    return ServerScript::respond(200, "true", {{"Content-Type", "application/json"}});
}

} // namespace testsupport
