#pragma once
// A stand-in for the Facebook Graph API on 127.0.0.1 over TLS (a certificate of the test
// authority). It knows one user with one access token and a list of albums:
//   GET  /me          {"id", "name"} of the user
//   GET  /me/albums   {"data": [{"id", "name", "can_upload"}, ...]}
//   POST /me/albums   a URL-encoded form with "name": a new album, answered {"id": ...}
// A request without the user's token gets 400 with an "error" object, as the service answers an
// expired token. Tests override any answer by enqueueing a script for the path on server().
#include "support/net/ScriptedServer.h"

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

    static inline const std::string accessToken = "EAAB-good_token";
    static inline const std::string userName = "Åsa Ñúñez";

    FacebookGraphFake();

    ScriptedServer& server() { return server_; }
    // The address to give the "net/facebook.graph" setting.
    std::string baseURL() const { return server_.url(""); }
    std::vector<RecordedRequest> requests() const { return server_.requests(); }

    void setAlbums(std::vector<Album> albums);
    std::vector<Album> albums() const;

private:
    ServerScript me(const RecordedRequest& request) const;
    ServerScript albumsEndpoint(const RecordedRequest& request);
    ServerScript listAlbums() const;
    ServerScript createAlbum(const RecordedRequest& request);

    ScriptedServer server_;
    mutable std::mutex mutex_;
    std::vector<Album> albums_;
    int nextAlbumID_ = 9000;
};

} // namespace testsupport
