#pragma once
// One exchange at a time with Flickr, on the program's HTTP requests, signed with OAuth 1.0a
// (HMAC-SHA1) by the context's consumer and token:
//
// - the OAuth steps: a request token for a callback address, then the access token for the
//   request token (whose secret the context holds) and the verifier the callback brought; the
//   service answers both in form-encoded bodies;
// - API methods called with GET, the arguments in the query, the REST reply read into nested maps;
// - photo uploads: a multipart form of the arguments (signed) and the photo (not signed), with
//   upload progress.
//
//   request = std::make_unique<OFFlickrAPIRequest>(context);
//   request->setDelegate(this);                         // an OFFlickrAPIRequestDelegate
//   request->setRequestTimeoutInterval(10);
//   request->callAPIMethodWithGET("flickr.test.login", {});
//
// A new call cancels the one running. Whatever happens, the delegate hears later, on the main
// thread, never from inside the call. cancel() and destruction stop the exchange silently.
#include "sharing/flickr/OFFlickrAPIContext.h"
#include "sharing/flickr/OFFlickrAPIRequestDelegate.h"
#include "sharing/http/QNHTTPRequestDelegate.h"
#include "sharing/http/QNProgressDelegate.h"
#include "sharing/oauth/OARequestParameter.h"

#include <QMap>
#include <QUrl>

#include <memory>
#include <optional>

class QIODevice;
class QNHTTPRequest;

class OFFlickrAPIRequest final : public QNHTTPRequestDelegate, public QNProgressDelegate {
public:
    using Arguments = QMap<QString, QString>;

    // The upload's form field of the photo.
    static inline const QString photoFieldName = QStringLiteral("photo");

    explicit OFFlickrAPIRequest(std::shared_ptr<OFFlickrAPIContext> context);
    ~OFFlickrAPIRequest() override;
    OFFlickrAPIRequest(const OFFlickrAPIRequest&) = delete;
    OFFlickrAPIRequest& operator=(const OFFlickrAPIRequest&) = delete;

    const std::shared_ptr<OFFlickrAPIContext>& context() const { return context_; }
    OFFlickrAPIRequestDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(OFFlickrAPIRequestDelegate* delegate) { delegate_ = delegate; }
    // Seconds without progress after which an exchange fails with the transport's time-out; the
    // transport's default until set.
    double requestTimeoutInterval() const { return timeoutInterval_; }
    void setRequestTimeoutInterval(double seconds) { timeoutInterval_ = seconds; }
    // Whatever the caller wants to remember about the exchange (the step it belongs to).
    const QString& sessionInfo() const { return sessionInfo_; }
    void setSessionInfo(const QString& info) { sessionInfo_ = info; }
    bool isRunning() const { return running_ != nullptr; }

    void fetchOAuthRequestTokenWithCallbackURL(const QUrl& callbackURL);
    void fetchOAuthAccessTokenWithRequestToken(const QString& requestToken,
                                               const QString& verifier);
    void callAPIMethodWithGET(const QString& method, const Arguments& arguments);
    // The stream's bytes are the photo: a file on disk is copied into the body when the exchange
    // starts, any other stream (a buffer, a resource) is read whole now.
    void uploadImageStream(QIODevice& stream, const QString& suggestedFilename,
                           const QString& MIMEType, const Arguments& arguments);
    void cancel();

    void requestFinished(QNHTTPRequest& request) override;
    void requestFailed(QNHTTPRequest& request) override;
    void requestDidSendBytes(QNHTTPRequest& request, long long bytes) override;

private:
    enum class Step { RequestToken, AccessToken, APICall, Upload };

    std::shared_ptr<QNHTTPRequest> signedGET(const QUrl& url, const std::optional<OAToken>& token,
                                             const OARequestParameters& query,
                                             const OARequestParameters& OAuthParameters) const;
    std::shared_ptr<QNHTTPRequest> uploadForm(QIODevice& stream, const QString& suggestedFilename,
                                              const QString& MIMEType,
                                              const Arguments& arguments) const;
    void start(std::shared_ptr<QNHTTPRequest> request, Step step);
    void failLater(const Error& error);

    void finishRequestTokenStep(const QNHTTPRequest& request);
    void finishAccessTokenStep(const QNHTTPRequest& request);
    void finishRESTExchange(const QNHTTPRequest& request);
    void fail(const Error& error);

    std::shared_ptr<OFFlickrAPIContext> context_;
    DelegatePointer<OFFlickrAPIRequestDelegate> delegate_;
    double timeoutInterval_;
    QString sessionInfo_;
    std::shared_ptr<QNHTTPRequest> running_;
    Step step_ = Step::APICall;
    // Counts the exchanges begun or cancelled, so a failure posted for an earlier one is dropped.
    quint64 exchange_ = 0;
    long long bytesSent_ = 0;
};
