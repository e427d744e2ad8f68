#pragma once
// A stand-in for Tumblr on 127.0.0.1 over TLS (a certificate of the test authority), one server
// for both the sign-in site and the API site, behaving like the service for the whole sign-in
// and post:
//
//   POST /oauth/request_token      signed by the consumer, with oauth_callback
//   GET  /oauth/authorize          the browser's page: redirects (302) to the callback with the
//                                  request token and the verifier
//   POST /oauth/access_token       signed with the request token, oauth_verifier in the body
//   POST /v2/user/info             signed with the access token: the user's blogs (JSON)
//   POST /v2/blog/<host>/post      multipart "type", "caption" (both signed) and the file "data";
//                                  <host> is a blog's name, ".", and blogDomain
//
// Every signature is checked with oauthlib and a nonce seen before is refused. The OAuth steps
// refuse with 401 and an "oauth_problem"; the API answers 401 with a JSON "errors" list as the
// service does. Each path answers what the test enqueued on server() first, if anything.
#include "sharing/fakes/BrowserSignInFake.h"
#include "support/net/MultipartFormParser.h"

namespace testsupport {

class TumblrFake : public BrowserSignInFake {
public:
    static inline const std::string consumerKey = "fake-tumblr-key";
    static inline const std::string consumerSecret = "fake tumblr secret&+";
    static inline const std::string requestToken = "tumblr-request";
    static inline const std::string requestSecret = "request secret/+";
    // Letters and digits only: the panel passes the callback's values on exactly as written.
    static inline const std::string verifier = "Vq8zPk2Rm4";
    static inline const std::string accessToken = "tumblr-access";
    static inline const std::string accessSecret = "access/secret=+";
    static inline const std::string blogDomain = "blogs.test";

    struct Blog {
        std::string name;
        std::string title;
    };
    // A post the fake accepted: the blog's host and the parts as a server read them.
    struct Post {
        std::string host;
        std::vector<FormPart> parts;
    };

    TumblrFake();

    // The sign-in site's and the API site's address (the same server).
    std::string siteURL() const;
    // The blogs the user information lists; "ann" and "ann-travels" unless set. Posts are taken
    // for those two.
    void setBlogs(std::vector<Blog> blogs);

    std::vector<Post> posts() const;

private:
    ServerScript accessTokenStep(const RecordedRequest& request);
    // Nothing when the request is signed with the access token; else the service's refusal.
    std::optional<ServerScript> signedWithAccessToken(const RecordedRequest& request,
                                                      const OAuthGate::FormFields& fields);
    ServerScript userInfo(const RecordedRequest& request);
    ServerScript post(const RecordedRequest& request);

    mutable std::mutex mutex_;
    std::vector<Blog> blogs_;
    std::vector<Post> posts_;
};

} // namespace testsupport
