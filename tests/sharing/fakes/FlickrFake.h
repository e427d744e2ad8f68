#pragma once
// A stand-in for Flickr on 127.0.0.1 over TLS (a certificate of the test authority), behaving
// like the service for the whole sign-in and upload:
//
//   GET  /services/oauth/request_token   signed by the consumer, with oauth_callback
//   GET  /services/oauth/authorize       the browser's page: redirects (302) to the callback with
//                                        the request token and the verifier
//   GET  /services/oauth/access_token    signed with the request token, with oauth_verifier
//   GET  /services/rest/                 flickr.test.login, signed with the access token
//   POST /services/upload/               multipart; the text fields signed, the file "photo"
//
// Every signature is checked with oauthlib and a nonce seen before is refused. The OAuth steps
// refuse with 401 and an "oauth_problem"; the REST and upload paths answer stat="fail" as the
// service does. Each path answers what the test enqueued on server() first, if anything.
#include "sharing/fakes/BrowserSignInFake.h"
#include "support/net/MultipartFormParser.h"

namespace testsupport {

class FlickrFake : public BrowserSignInFake {
public:
    static inline const std::string consumerKey = "fake-flickr-key";
    static inline const std::string consumerSecret = "fake flickr secret&+";
    static inline const std::string requestToken = "72157-request";
    static inline const std::string requestSecret = "request secret/+";
    static inline const std::string verifier = "5d1b96a26b494074";
    static inline const std::string accessToken = "72157-access token";
    static inline const std::string accessSecret = "access/secret=+";
    static inline const std::string fullName = "Ann Example";
    static inline const std::string userName = "ann";
    static inline const std::string userNSID = "12037949754@N01";
    static inline const std::string photoID = "5123456789";

    FlickrFake();

    std::string OAuthURL() const;
    std::string RESTURL() const;
    std::string uploadURL() const;
    // The parts of each upload the fake accepted, as a server read them.
    std::vector<std::vector<FormPart>> uploads() const;

private:
    ServerScript authorizePage(const RecordedRequest& request) const;
    ServerScript accessTokenStep(const RecordedRequest& request);
    // Nothing when the request is signed with the access token; else the service's refusal.
    std::optional<ServerScript> signedWithAccessToken(const RecordedRequest& request,
                                                      const OAuthGate::FormFields& fields);
    ServerScript restCall(const RecordedRequest& request);
    ServerScript upload(const RecordedRequest& request);

    mutable std::mutex mutex_;
    std::vector<std::vector<FormPart>> uploads_;
};

} // namespace testsupport
