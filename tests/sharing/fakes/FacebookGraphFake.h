#pragma once
// A stand-in for the Facebook Graph API on 127.0.0.1 over TLS (a certificate of the test
// authority). It knows one user with one access token and a list of albums:
//   GET  /me          {"id", "name"} of the user
//   GET  /me/albums   {"data": [{"id", "name", "can_upload"}, ...]}
//   POST /me/albums   a URL-encoded form with "name": a new album, answered {"id": ...}
//   POST /me/photos, /<album id>/photos
//                     a multipart form with the file "media" and the value "caption": a photo
//                     in the default album or in one of the albums, answered {"id", "post_id"}
//   POST /me/feed     a URL-encoded form: a post on the user's wall, answered {"id": "4_<n>"}
//   POST /<post id>/likes
//                     a like of a post made here, answered true
// A request without the user's token gets 400 with an "error" object, as the service answers an
// expired token. Tests override any answer by enqueueing a script for the path on server().
#include "support/net/ScriptedServer.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

class FacebookGraphFake {
public:
    struct Album {
        std::string id;
        std::string name;
        bool canUpload = true;
    };
    // A photo as the service read it from the multipart form.
    struct Photo {
        std::string path; // "/me/photos" or "/<album id>/photos"
        std::string caption;
        std::string mediaType;
        std::string media;
    };
    // A wall post's fields, or a like ("/<post id>/likes" with no fields).
    struct Post {
        std::string path;
        std::map<std::string, std::string> fields;
    };

    static inline const std::string accessToken = "EAAB-good_token";
    static inline const std::string userName = "Åsa Ñúñez";

    FacebookGraphFake();

    ScriptedServer& server() { return server_; }
    // The address to give the "net/facebook.graph" setting.
    std::string baseURL() const { return server_.url(""); }
    std::vector<RecordedRequest> requests() const { return server_.requests(); }

    void setAlbums(std::vector<Album> albums);
    std::vector<Album> albums() const;
    std::vector<Photo> photos() const;
    std::vector<Post> posts() const;

private:
    ServerScript me(const RecordedRequest& request) const;
    ServerScript albumsEndpoint(const RecordedRequest& request);
    ServerScript listAlbums() const;
    ServerScript createAlbum(const RecordedRequest& request);
    // Registers the photo endpoint of an album (the caller holds the lock).
    void servePhotosOf(const std::string& albumPath);
    ServerScript receivePhoto(const RecordedRequest& request);
    ServerScript receivePost(const RecordedRequest& request);
    ServerScript receiveLike(const RecordedRequest& request);

    ScriptedServer server_;
    mutable std::mutex mutex_;
    std::vector<Album> albums_;
    std::vector<Photo> photos_;
    std::vector<Post> posts_;
    int nextAlbumID_ = 9000;
    int nextObjectID_ = 7000;
};

} // namespace testsupport
