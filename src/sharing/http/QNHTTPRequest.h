#pragma once
// One HTTP exchange of the sharing panels: made for a URL, given headers, a method, a body (in
// memory, or collected in a private file for large photos, gzip-compressed when asked) and a
// delegate, then started. Asynchronous requests wait in one shared queue that runs four at a
// time, do all their network work on the network thread, and report to their delegate on the
// main thread: started, headers received, data, finished or failed (only the first failure; a
// cancel is one failure with code 4). The exchange goes out over HTTP or HTTPS, direct or
// through a proxy (named, from the environment or the desktop), on a kept-alive connection when
// one made for the same place is free. The answer is read with its status, headers, cookies and
// text encoding; redirects are followed (five at most, never from https down to http); the body
// arrives decoded into memory, into a file (resumable, replacing the destination only once it is
// whole) or to the delegate. A status check four times a second reports progress on the main
// thread, times out stalled requests (retrying them when asked), and applies the bandwidth limit
// shared by all requests, which pauses connections rather than threads. A server or proxy that
// asks for credentials (Basic, Digest or NTLM) is answered from the URL, the request, the
// session's store, the desktop keyring or, on the main thread, the delegate; credentials stay with
// the origin they were given for.
//
//   auto request = QNHTTPRequest::requestWithURL(QUrl("https://example.org/upload"));
//   request->addRequestHeader("Authorization", token);
//   request->appendPostData(json);
//   request->setDelegate(this);                 // a QNHTTPRequestDelegate
//   request->startAsynchronous();
//
// Requests are always owned by a std::shared_ptr (requestWithURL makes one); queued work and
// callbacks on their way keep a request alive until they have run.
//
// The class is written in several files: the lifecycle and callbacks (QNHTTPRequest.cpp), the
// message and the network exchange (QNHTTPRequestSending.cpp), the answer
// (QNHTTPRequestReading.cpp), the response cache and the class-wide session and throttle
// (QNHTTPRequestShared.cpp), the status check with its progress messages
// (QNHTTPRequestStatus.cpp), and authentication with its stores (QNHTTPRequestAuthentication.cpp).
#include "kit/DelegatePointer.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/SecretStore.h"
#include "platform/foundation/StringEncoding.h"
#include "platform/net/Cookie.h"
#include "platform/net/HTTPAuthentication.h"
#include "platform/net/HTTPCredentials.h"
#include "platform/net/HttpHeaders.h"
#include "platform/net/HttpReadStream.h"
#include "platform/net/HttpRequestMessage.h"
#include "platform/net/Operation.h"
#include "sharing/http/DownloadFile.h"
#include "sharing/http/QNCacheDelegate.h"
#include "sharing/http/QNHTTPRequestDelegate.h"
#include "sharing/http/QNProgressDelegate.h"
#include "sharing/http/RedirectRule.h"
#include "sharing/http/SessionCredentialStore.h"

#include <boost/asio/steady_timer.hpp>

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QUrl>
#include <QVariantMap>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace boost::asio {
class io_context;
}
class OperationQueue;
class QNInputStream;
struct PersistentConnection;

class QNHTTPRequest : public Operation,
                      public HttpReadStream::Client,
                      public std::enable_shared_from_this<QNHTTPRequest> {
public:
    using Selector = QNHTTPRequestDelegate::Selector;
    using DataSelector = QNHTTPRequestDelegate::DataSelector;
    using Clock = std::chrono::steady_clock;
    using RedirectKind = RedirectRule::Kind;

    // Proxy types.
    static inline const QString proxyTypeHTTP = QStringLiteral("HTTP");
    static inline const QString proxyTypeHTTPS = QStringLiteral("HTTPS");
    static inline const QString proxyTypeSOCKS = QStringLiteral("SOCKS");

    static std::shared_ptr<QNHTTPRequest> requestWithURL(const QUrl& url);
    static std::shared_ptr<QNHTTPRequest>
    requestWithURL(const QUrl& url, std::shared_ptr<QNCacheDelegate> cache,
                   int cachePolicy = QNCacheDelegate::DefaultCachePolicy);
    // Use requestWithURL: a request must be owned by a shared pointer before it starts.
    explicit QNHTTPRequest(const QUrl& url);
    ~QNHTTPRequest() override;

    // A new request of the same class and URL with the caller's settings (not its results).
    virtual std::shared_ptr<QNHTTPRequest> copy() const;
    // A HEAD request for the same URL, reporting through this one.
    std::shared_ptr<QNHTTPRequest> HEADRequest();

    // Running.
    void startAsynchronous();
    void startSynchronous();
    void start() override;
    void main() override;
    bool isConcurrent() const override { return true; }
    void cancel() override;
    bool isExecuting() const { return inProgress_; }

    // Class-wide.
    static const std::shared_ptr<OperationQueue>& sharedQueue();
    static bool isNetworkInUse();
    static double defaultTimeOutSeconds();
    static void setDefaultTimeOutSeconds(double seconds);
    static void expirePersistentConnections();
    static QString defaultUserAgentString();
    // The MIME type for the file's extension, "application/octet-stream" when unknown; empty when
    // no file exists at path.
    static QString mimeTypeForFileAtPath(const QString& path);
    static std::optional<QByteArray> compressData(const QByteArray& bytes);
    static int compressDataFromFile(const QString& source, const QString& destination);
    // Decoded gzip or zlib data, nothing when it is not valid.
    static std::optional<QByteArray> uncompressZippedData(const QByteArray& bytes);
    // 0 on success; see Gzip::uncompressFile for the other results.
    static int uncompressZippedDataFromFile(const QString& source, const QString& destination);
    // The date of an HTTP header, invalid when the text is not one.
    static QDateTime dateFromRFC1123String(const QString& text);

    // The response cache every new request takes (none unless set).
    static std::shared_ptr<QNCacheDelegate> defaultCache();
    static void setDefaultCache(std::shared_ptr<QNCacheDelegate> cache);

    // The cookies received by all requests that keep cookies, for the life of the process.
    static QList<Cookie> sessionCookies();
    // Replaces the list; the cookies of the old list leave the shared cookie storage.
    static void setSessionCookies(const QList<Cookie>& cookies);
    static void addSessionCookie(const Cookie& cookie);
    // Forgets the session's cookies, its server credentials and the default cache's session
    // responses.
    static void clearSession();

    // The credentials of the session (see SessionCredentialStore).
    using SessionCredentials = SessionCredentialStore::Entry;
    static std::vector<SessionCredentials> sessionCredentialsStore();
    static std::vector<SessionCredentials> sessionProxyCredentialsStore();
    static void storeAuthenticationCredentialsInSessionStore(const SessionCredentials& entry);
    static void storeProxyAuthenticationCredentialsInSessionStore(const SessionCredentials& entry);
    static void removeAuthenticationCredentialsFromSessionStore(
        const std::shared_ptr<const HTTPCredentials>& credentials);
    static void removeProxyAuthenticationCredentialsFromSessionStore(
        const std::shared_ptr<const HTTPCredentials>& credentials);

    // Credentials kept in the desktop keyring for a server's or a proxy's protection space; the
    // completions run on the main thread. protocol is the URL's scheme; for a proxy it plays no
    // part.
    using SavedCredentialsCompletion = std::function<void(std::optional<HTTPCredentials>)>;
    static void saveCredentials(const HTTPCredentials& credentials, const QString& host, int port,
                                const QString& protocol, const QString& realm,
                                SecretStore::WriteCompletion done = {});
    static void saveCredentialsForProxy(const HTTPCredentials& credentials, const QString& host,
                                        int port, const QString& realm,
                                        SecretStore::WriteCompletion done = {});
    static void savedCredentialsForHost(const QString& host, int port, const QString& protocol,
                                        const QString& realm, SavedCredentialsCompletion done);
    static void savedCredentialsForProxy(const QString& host, int port, const QString& protocol,
                                         const QString& realm, SavedCredentialsCompletion done);
    static void removeCredentialsForHost(const QString& host, int port, const QString& protocol,
                                         const QString& realm,
                                         SecretStore::WriteCompletion done = {});
    static void removeCredentialsForProxy(const QString& host, int port, const QString& realm,
                                          SecretStore::WriteCompletion done = {});
    // Standard base64 with "=" padding and no line breaks.
    static QString base64forData(const QByteArray& data);

    // The bandwidth limit shared by all requests, in bytes per second (0: none), and the use.
    static bool isBandwidthThrottled();
    static std::uint64_t maxBandwidthPerSecond();
    static void setMaxBandwidthPerSecond(std::uint64_t bytes);
    static std::uint64_t averageBandwidthUsedPerSecond();
    // The largest answer kept in memory, and the largest a compressed one may decode to.
    static constexpr std::uint64_t defaultMaximumResponseDataLength = 512ull << 20;

    // The request.
    const QUrl& url() const { return url_; }
    void setURL(const QUrl& url) { url_ = url; }
    const QUrl& originalURL() const { return originalURL_; }
    const QString& requestMethod() const { return requestMethod_; }
    void setRequestMethod(const QString& method) { requestMethod_ = method; }
    const HttpHeaders& requestHeaders() const { return requestHeaders_; }
    void setRequestHeaders(const HttpHeaders& headers) { requestHeaders_ = headers; }
    void addRequestHeader(const QString& name, const QString& value)
    {
        requestHeaders_.set(name, value);
    }
    const QList<Cookie>& requestCookies() const { return requestCookies_; }
    void setRequestCookies(const QList<Cookie>& cookies) { requestCookies_ = cookies; }
    bool useHTTPVersionOne() const { return useHTTPVersionOne_; }
    void setUseHTTPVersionOne(bool value) { useHTTPVersionOne_ = value; }
    const QVariantMap& userInfo() const { return userInfo_; }
    void setUserInfo(const QVariantMap& info) { userInfo_ = info; }
    std::uint64_t requestID() const { return requestID_; }

    // The body.
    void appendPostData(const QByteArray& data);
    void appendPostDataFromFile(const QString& path);
    const QByteArray& postBody() const { return postBody_; }
    void setPostBody(const QByteArray& body) { postBody_ = body; }
    const QByteArray& compressedPostBody() const { return compressedPostBody_; }
    const QString& postBodyFilePath() const { return postBodyFilePath_; }
    void setPostBodyFilePath(const QString& path) { postBodyFilePath_ = path; }
    const QString& compressedPostBodyFilePath() const { return compressedPostBodyFilePath_; }
    std::uint64_t postLength() const { return postLength_; }
    bool shouldStreamPostDataFromDisk() const { return shouldStreamPostDataFromDisk_; }
    void setShouldStreamPostDataFromDisk(bool value) { shouldStreamPostDataFromDisk_ = value; }
    bool shouldCompressRequestBody() const { return shouldCompressRequestBody_; }
    void setShouldCompressRequestBody(bool value) { shouldCompressRequestBody_ = value; }
    bool didCreateTemporaryPostDataFile() const { return didCreateTemporaryPostDataFile_; }
    bool haveBuiltPostBody() const { return haveBuiltPostBody_; }
    bool haveBuiltRequestHeaders() const { return haveBuiltRequestHeaders_; }
    // Finishes the body once: measures it, compresses it when asked, sets Content-Length and makes
    // a GET, DELETE or HEAD with a body a POST.
    virtual void buildPostBody();
    void buildRequestHeaders();

    // Delegates and callbacks (the delegates are not owned).
    QNHTTPRequestDelegate* delegate() const { return read(delegate_); }
    void setDelegate(QNHTTPRequestDelegate* delegate) { write(delegate_, delegate); }
    QNHTTPRequestDelegate* queue() const { return read(queue_); }
    void setQueue(QNHTTPRequestDelegate* queue) { write(queue_, queue); }
    QNProgressDelegate* uploadProgressDelegate() const { return read(uploadProgressDelegate_); }
    void setUploadProgressDelegate(QNProgressDelegate* delegate);
    QNProgressDelegate* downloadProgressDelegate() const { return read(downloadProgressDelegate_); }
    void setDownloadProgressDelegate(QNProgressDelegate* delegate);
    Selector didStartSelector() const { return didStartSelector_; }
    void setDidStartSelector(Selector selector) { didStartSelector_ = selector; }
    Selector didReceiveResponseHeadersSelector() const
    {
        return didReceiveResponseHeadersSelector_;
    }
    void setDidReceiveResponseHeadersSelector(Selector selector)
    {
        didReceiveResponseHeadersSelector_ = selector;
    }
    Selector didFinishSelector() const { return didFinishSelector_; }
    void setDidFinishSelector(Selector selector) { didFinishSelector_ = selector; }
    Selector didFailSelector() const { return didFailSelector_; }
    void setDidFailSelector(Selector selector) { didFailSelector_ = selector; }
    DataSelector didReceiveDataSelector() const { return didReceiveDataSelector_; }
    void setDidReceiveDataSelector(DataSelector selector) { didReceiveDataSelector_ = selector; }

    // Behaviour.
    double timeOutSeconds() const { return timeOutSeconds_; }
    void setTimeOutSeconds(double seconds) { timeOutSeconds_ = seconds; }
    int numberOfTimesToRetryOnTimeout() const { return numberOfTimesToRetryOnTimeout_; }
    void setNumberOfTimesToRetryOnTimeout(int times) { numberOfTimesToRetryOnTimeout_ = times; }
    int retryCount() const { return retryCount_; }
    bool shouldRedirect() const { return shouldRedirect_; }
    void setShouldRedirect(bool value) { shouldRedirect_ = value; }
    bool shouldUseRFC2616RedirectBehaviour() const { return shouldUseRFC2616RedirectBehaviour_; }
    void setShouldUseRFC2616RedirectBehaviour(bool value)
    {
        shouldUseRFC2616RedirectBehaviour_ = value;
    }
    int redirectCount() const { return redirectCount_; }
    bool allowCompressedResponse() const { return allowCompressedResponse_; }
    void setAllowCompressedResponse(bool value) { allowCompressedResponse_ = value; }
    // Text encodings by their StringEncoding number.
    StringEncoding::Number defaultResponseEncoding() const { return defaultResponseEncoding_; }
    void setDefaultResponseEncoding(StringEncoding::Number encoding)
    {
        defaultResponseEncoding_ = encoding;
    }
    StringEncoding::Number responseEncoding() const { return responseEncoding_; }
    bool showAccurateProgress() const { return showAccurateProgress_; }
    void setShowAccurateProgress(bool value) { showAccurateProgress_ = value; }
    bool shouldResetUploadProgress() const { return shouldResetUploadProgress_; }
    void setShouldResetUploadProgress(bool value) { shouldResetUploadProgress_ = value; }
    bool shouldResetDownloadProgress() const { return shouldResetDownloadProgress_; }
    void setShouldResetDownloadProgress(bool value) { shouldResetDownloadProgress_ = value; }
    bool useCookiePersistence() const { return useCookiePersistence_; }
    void setUseCookiePersistence(bool value) { useCookiePersistence_ = value; }
    bool useSessionPersistence() const { return useSessionPersistence_; }
    void setUseSessionPersistence(bool value) { useSessionPersistence_ = value; }
    bool useKeychainPersistence() const { return useKeychainPersistence_; }
    void setUseKeychainPersistence(bool value) { useKeychainPersistence_ = value; }
    bool shouldPresentCredentialsBeforeChallenge() const
    {
        return shouldPresentCredentialsBeforeChallenge_;
    }
    void setShouldPresentCredentialsBeforeChallenge(bool value)
    {
        shouldPresentCredentialsBeforeChallenge_ = value;
    }
    bool shouldPresentAuthenticationDialog() const { return shouldPresentAuthenticationDialog_; }
    void setShouldPresentAuthenticationDialog(bool value)
    {
        shouldPresentAuthenticationDialog_ = value;
    }
    bool shouldPresentProxyAuthenticationDialog() const
    {
        return shouldPresentProxyAuthenticationDialog_;
    }
    void setShouldPresentProxyAuthenticationDialog(bool value)
    {
        shouldPresentProxyAuthenticationDialog_ = value;
    }
    bool validatesSecureCertificate() const { return validatesSecureCertificate_; }
    void setValidatesSecureCertificate(bool value) { validatesSecureCertificate_ = value; }
    bool shouldAttemptPersistentConnection() const { return shouldAttemptPersistentConnection_; }
    void setShouldAttemptPersistentConnection(bool value)
    {
        shouldAttemptPersistentConnection_ = value;
    }
    double persistentConnectionTimeoutSeconds() const
    {
        return persistentConnectionTimeoutSeconds_;
    }
    void setPersistentConnectionTimeoutSeconds(double seconds)
    {
        persistentConnectionTimeoutSeconds_ = seconds;
    }
    bool allowResumeForFileDownloads() const { return allowResumeForFileDownloads_; }
    void setAllowResumeForFileDownloads(bool value) { allowResumeForFileDownloads_ = value; }
    const QString& downloadDestinationPath() const { return downloadDestinationPath_; }
    void setDownloadDestinationPath(const QString& path) { downloadDestinationPath_ = path; }
    const QString& temporaryFileDownloadPath() const { return temporaryFileDownloadPath_; }
    void setTemporaryFileDownloadPath(const QString& path) { temporaryFileDownloadPath_ = path; }
    std::uint64_t partialDownloadSize() const { return partialDownloadSize_; }

    // The response cache (not consulted for methods other than GET) and how it is used.
    const std::shared_ptr<QNCacheDelegate>& downloadCache() const { return downloadCache_; }
    void setDownloadCache(std::shared_ptr<QNCacheDelegate> cache)
    {
        downloadCache_ = std::move(cache);
    }
    int cachePolicy() const { return cachePolicy_; }
    void setCachePolicy(int policy) { cachePolicy_ = policy; }
    int cacheStoragePolicy() const { return cacheStoragePolicy_; }
    void setCacheStoragePolicy(int policy) { cacheStoragePolicy_ = policy; }
    double secondsToCache() const { return secondsToCache_; }
    void setSecondsToCache(double seconds) { secondsToCache_ = seconds; }
    bool didUseCachedResponse() const { return didUseCachedResponse_; }

    // Credentials and proxies.
    const QString& username() const { return username_; }
    void setUsername(const QString& value) { username_ = value; }
    const QString& password() const { return password_; }
    void setPassword(const QString& value) { password_ = value; }
    const QString& domain() const { return domain_; }
    void setDomain(const QString& value) { domain_ = value; }
    const QString& proxyUsername() const { return proxyUsername_; }
    void setProxyUsername(const QString& value) { proxyUsername_ = value; }
    const QString& proxyPassword() const { return proxyPassword_; }
    void setProxyPassword(const QString& value) { proxyPassword_ = value; }
    const QString& proxyDomain() const { return proxyDomain_; }
    void setProxyDomain(const QString& value) { proxyDomain_ = value; }
    const QString& proxyHost() const { return proxyHost_; }
    void setProxyHost(const QString& value) { proxyHost_ = value; }
    int proxyPort() const { return proxyPort_; }
    void setProxyPort(int value) { proxyPort_ = value; }
    const QString& proxyType() const { return proxyType_; }
    void setProxyType(const QString& value) { proxyType_ = value; }
    const QUrl& PACurl() const { return PACurl_; }
    void setPACurl(const QUrl& url) { PACurl_ = url; }

    // Who asked for credentials.
    enum class AuthenticationTarget { Server, Proxy };
    // Authentication: what the last challenge asked for, the credentials last applied and how
    // often credentials were applied, for the server and for the proxy.
    const QString& authenticationScheme() const { return serverAuthentication_.scheme; }
    const QString& authenticationRealm() const { return serverAuthentication_.realm; }
    const QString& proxyAuthenticationScheme() const { return proxyAuthentication_.scheme; }
    const QString& proxyAuthenticationRealm() const { return proxyAuthentication_.realm; }
    std::shared_ptr<const HTTPCredentials> requestCredentials() const
    {
        return serverAuthentication_.credentials;
    }
    std::shared_ptr<const HTTPCredentials> proxyCredentials() const
    {
        return proxyAuthentication_.credentials;
    }
    int authenticationRetryCount() const { return serverAuthentication_.retryCount; }
    int proxyAuthenticationRetryCount() const { return proxyAuthentication_.retryCount; }
    // Sets an Authorization header presenting the pair with Basic authentication.
    void addBasicAuthenticationHeaderWithUsername(const QString& user, const QString& password);
    // For a delegate that was asked for credentials: try again once username and password (or the
    // proxy's) are set, or give up, which fails the request with code 3. Either may be called from
    // any thread; the step runs on the request's network loop.
    void retryUsingSuppliedCredentials();
    void cancelAuthentication();

    // Results.
    int responseStatusCode() const { return responseStatusCode_; }
    const QString& responseStatusMessage() const { return responseStatusMessage_; }
    const HttpHeaders& responseHeaders() const { return responseHeaders_; }
    const QList<Cookie>& responseCookies() const { return responseCookies_; }
    // 1 when the server asked for credentials (401), 2 when the proxy did (407).
    int authenticationNeeded() const { return authenticationNeeded_; }
    bool needsRedirect() const { return needsRedirect_; }
    bool downloadComplete() const { return downloadComplete_; }
    // The answer's bytes as received; empty when there are none (see hasRawResponseData).
    const QByteArray& rawResponseData() const;
    bool hasRawResponseData() const { return rawResponseData_.has_value(); }
    // The bytes, gzip-decoded when the answer says they are compressed (empty if that fails).
    QByteArray responseData() const;
    bool isResponseCompressed() const;
    // The answer as text in responseEncoding(); nothing when no bytes are kept in memory, empty
    // when the delegate took them or they cannot be decoded.
    std::optional<QString> responseString() const;
    std::uint64_t contentLength() const { return contentLength_; }
    std::uint64_t totalBytesRead() const { return totalBytesRead_; }
    std::uint64_t totalBytesSent() const { return totalBytesSent_; }
    // What sat in the system's send buffer at the first measurement of a large upload.
    std::uint64_t uploadBufferSize() const { return uploadBufferSize_; }
    const std::optional<Error>& error() const { return error_; }
    bool complete() const { return complete_; }
    bool inProgress() const { return inProgress_; }
    std::shared_ptr<QNHTTPRequest> mainRequest() const { return mainRequest_.lock(); }
    // The id of the kept-alive connection used; 0 when none.
    std::uint64_t connectionID() const;
    bool connectionCanBeReused() const { return connectionCanBeReused_; }

    // Taking the stream off the network while bandwidth is throttled, and back on once the
    // throttle wakes (each network event and status check; also called by the body stream).
    void performThrottling();

protected:
    // A request of this class for url, for copy() and HEADRequest().
    virtual std::shared_ptr<QNHTTPRequest> makeRequest(const QUrl& url) const;
    // Fails the request; only the first failure is reported.
    void failWithError(const Error& error);
    // The largest answer kept in memory (beyond it the request fails), and the largest a
    // compressed one may decode to (beyond it the decoded data is nothing).
    virtual std::uint64_t maximumResponseDataLength() const
    {
        return defaultMaximumResponseDataLength;
    }

private:
    // The delegate slots are read and written under the request's lock.
    template <class Delegate> Delegate* read(const DelegatePointer<Delegate>& slot) const
    {
        std::lock_guard lock(cancelledLock_);
        return slot.get();
    }
    template <class Delegate> void write(DelegatePointer<Delegate>& slot, Delegate* delegate)
    {
        std::lock_guard lock(cancelledLock_);
        slot = delegate;
    }

    // What a request knows of one side's authentication (the server's or the proxy's).
    struct AuthenticationState {
        std::shared_ptr<HTTPAuthentication> authentication;
        std::shared_ptr<const HTTPCredentials> credentials; // last applied
        QString scheme;
        QString realm;
        int retryCount = 0;
    };
    // Who is to answer while the request waits for credentials; no time-out runs meanwhile.
    enum class Awaiting { Nothing, Keyring, Delegate };

    // Lifecycle and callbacks (QNHTTPRequest.cpp).
    void copySettingsInto(QNHTTPRequest& copy) const;
    void copyConnectionSettingsInto(QNHTTPRequest& copy) const;
    void runMainSteps();
    void runUntilFinished(boost::asio::io_context& context);
    bool isHEADRequest() const { return !mainRequest_.expired(); }
    void markAsFinished();
    bool applyCachePolicyBeforeSending();
    void requestStarted();
    void requestReceivedResponseHeaders();
    void requestFinished();
    void reportFailure();
    void sendToDelegates(Selector QNHTTPRequest::*selector, Selector queueSelector);
    bool buildMessage();

    // Building and sending (QNHTTPRequestSending.cpp).
    void setupPostBody();
    void writeToPostBody(const char* bytes, qsizetype length);
    void noteBodyFailure(const Error& error);
    bool finishBodyFile();
    bool compressBodyFile();
    void applyCookieHeader();
    void updatePartialDownloadSize();
    void startRequest();
    std::shared_ptr<QNInputStream> makeBodyStream(bool& unreadable);
    void continueWithProxies(const std::optional<QList<ProxySettings>>& proxies);
    void openReadStream();
    ProxySettings proxySettings() const;
    void chooseConnection(std::uint64_t& connectionId);
    void scheduleReadStream();
    void unscheduleReadStream();
    void destroyReadStream();
    // Takes the connection out of the pool of kept-alive ones.
    void forgetConnection();
    void cancelLoad();
    void removePostDataFile();
    bool ownsBodyFiles() const;
    void lookUpProxies();
    void takeBackUploadProgress();
    void resetProgressIndicators();

    // Reading (QNHTTPRequestReading.cpp).
    void handleStreamEvent(HttpReadStream& stream, HttpReadStream::Event event) override;
    // False when the answer went no further: taken from the cache, or asked for again.
    bool readResponseHeaders();
    void parseStringEncodingFromHeaders();
    void storeResponseCookies();
    void notePendingRedirect();
    void sizeDownload();
    void decideConnectionReuse(const HttpResponseHead& head);
    void handleBytesAvailable();
    bool delegateTakesData() const;
    bool keepsBytesInMemory() const;
    void noteBytesRead(std::size_t count);
    void readIntoMemory(std::size_t size);
    void readAndPassOn(std::size_t size);
    void writeToDownloadFile(const QByteArray& bytes);
    bool openDownloadFile(Error& reason);
    bool askedForRange() const;
    bool resumesPartialDownload() const;
    bool answersAnotherRange() const;
    void restartWithoutRange();
    void handleStreamComplete();
    void finishDownloadFile();
    void deliverData(const QByteArray& bytes);
    void releaseConnection();
    void performRedirect();
    void redirectAsGet();
    void redirectRepeatingRequest(const QUrl& previous);
    void closeDownloadFile(bool keepPartialFile);

    // The cache and the class-wide session (QNHTTPRequestShared.cpp).
    bool useDataFromCache();
    void takeCachedResponse(QNHTTPRequest& target, const HttpHeaders& headers, const QString& path);

    // Authentication (QNHTTPRequestAuthentication.cpp).
    AuthenticationState& authenticationState(AuthenticationTarget target);
    AuthenticationTarget challengedTarget() const;
    static int statusOf(AuthenticationTarget target);
    // True when the answer is a 401 or 407 carrying a challenge to answer.
    bool hasPendingChallenge() const;
    bool mayPresentOwnCredentials() const;
    void applyAuthorizationHeader();
    void applyServerCredentialsBeforeChallenge();
    void applyProxyCredentialsBeforeChallenge();
    bool presentBeforeChallenge(const SessionCredentials& entry, AuthenticationTarget target);
    void storeCredentialsThatGotThrough();
    void attemptToApplyCredentialsAndResume();
    bool takeChallenge(AuthenticationState& state, AuthenticationTarget target);
    void answerRefusedCredentials(AuthenticationTarget target);
    void answerChallenge(AuthenticationTarget target);
    void takeAuthenticationTurn(AuthenticationTarget target,
                                void (QNHTTPRequest::*step)(AuthenticationTarget));
    void releaseAuthenticationTurn();
    bool stopsLooking();
    // True when looking for credentials ends here: the request stopped, or the session's
    // credentials restarted it.
    bool endedBySessionOrStop(AuthenticationTarget target);
    void retryRefusedWithSession(AuthenticationTarget target);
    void lookForCredentials(AuthenticationTarget target);
    void continueWithFoundCredentials(AuthenticationTarget target,
                                      std::optional<HTTPCredentials> found);
    std::optional<HTTPCredentials> credentialsOfRequest(AuthenticationTarget target) const;
    QString accountDomainFor(AuthenticationTarget target);
    std::optional<SessionCredentials> findSessionAuthenticationCredentials() const;
    std::optional<SessionCredentials> findSessionProxyAuthenticationCredentials() const;
    bool applySessionCredentials(AuthenticationTarget target);
    bool applyCredentials(AuthenticationTarget target,
                          const std::shared_ptr<const HTTPCredentials>& credentials);
    std::optional<QString> authorizationFor(HTTPAuthentication& authentication,
                                            const HTTPCredentials& credentials,
                                            AuthenticationTarget target);
    void setAuthorization(AuthenticationTarget target, const QString& value);
    void saveCredentialsToKeychain(AuthenticationTarget target, const HTTPCredentials& credentials);
    QString keychainKey(AuthenticationTarget target) const;
    bool askDelegateForCredentials(AuthenticationTarget target);
    void waitFor(Awaiting answerer);
    void resumeAfterAnswer(std::function<void()> step);
    bool awaitsMainThread() const;
    void failAuthentication(const Error& error);
    void forgetServerAuthentication();
    QString connectionIdentity() const;
    void restartWithCredentials();

    // The status check, time-outs, retries and progress (QNHTTPRequestStatus.cpp).
    void startStatusTimer();
    void scheduleStatusCheck(const std::shared_ptr<boost::asio::steady_timer>& timer);
    bool updateStatus(const std::shared_ptr<boost::asio::steady_timer>& timer);
    void stopTimers();
    void checkRequestStatus();
    bool shouldTimeOut() const;
    void retryAfterTimeOut();
    // A new attempt with the message built again, on a new connection unless keepConnection.
    void startAgain(bool keepConnection = false);
    void handleStreamError();
    bool retryUsingNewConnection(const HttpReadStream& stream, const StreamError& error);
    void armWakeTimer();
    void updateProgressIndicators();
    void updateUploadProgress();
    void updateDownloadProgress();
    void incrementUploadSizeBy(long long amount);
    void incrementDownloadSizeBy(long long amount);
    void onMainThread(std::function<void(QNHTTPRequest&)> work);
    using ProgressSlot = DelegatePointer<QNProgressDelegate> QNHTTPRequest::*;
    using ProgressMessage = void (QNProgressDelegate::*)(QNHTTPRequest&, long long);
    void sendProgress(ProgressSlot slot, ProgressMessage message, long long amount);
    void updateProgressIndicator(ProgressSlot slot, std::uint64_t progress, std::uint64_t total);
    void sendMaxValue(ProgressSlot slot);

    mutable std::recursive_mutex cancelledLock_;

    QUrl url_;
    QUrl originalURL_;
    QString requestMethod_ = QStringLiteral("GET");
    HttpHeaders requestHeaders_;
    QList<Cookie> requestCookies_;
    QByteArray postBody_;
    QByteArray compressedPostBody_;
    QString postBodyFilePath_;
    QString compressedPostBodyFilePath_;
    std::unique_ptr<QFile> postBodyWriteStream_;
    std::optional<Error> postBodyError_;
    std::shared_ptr<QNInputStream> postBodyReadStream_;
    std::uint64_t postLength_ = 0;
    bool shouldStreamPostDataFromDisk_ = false;
    bool didCreateTemporaryPostDataFile_ = false;
    bool haveBuiltPostBody_ = false;
    bool shouldCompressRequestBody_ = false;
    bool haveBuiltRequestHeaders_ = false;
    bool useHTTPVersionOne_ = false;
    QVariantMap userInfo_;
    std::uint64_t requestID_ = 0;

    DelegatePointer<QNHTTPRequestDelegate> delegate_;
    DelegatePointer<QNHTTPRequestDelegate> queue_;
    DelegatePointer<QNProgressDelegate> uploadProgressDelegate_;
    DelegatePointer<QNProgressDelegate> downloadProgressDelegate_;
    Selector didStartSelector_ = &QNHTTPRequestDelegate::requestStarted;
    Selector didReceiveResponseHeadersSelector_ =
        &QNHTTPRequestDelegate::requestReceivedResponseHeaders;
    Selector didFinishSelector_ = &QNHTTPRequestDelegate::requestFinished;
    Selector didFailSelector_ = &QNHTTPRequestDelegate::requestFailed;
    DataSelector didReceiveDataSelector_ = &QNHTTPRequestDelegate::requestDidReceiveData;

    double timeOutSeconds_;
    int numberOfTimesToRetryOnTimeout_ = 0;
    int retryCount_ = 0;
    bool shouldRedirect_ = true;
    bool shouldUseRFC2616RedirectBehaviour_ = false;
    int redirectCount_ = 0;
    bool allowCompressedResponse_ = true;
    StringEncoding::Number defaultResponseEncoding_ = StringEncoding::ISOLatin1;
    StringEncoding::Number responseEncoding_ = StringEncoding::ISOLatin1;
    bool showAccurateProgress_ = true;
    bool shouldResetUploadProgress_ = true;
    bool shouldResetDownloadProgress_ = true;
    bool useCookiePersistence_ = true;
    bool useSessionPersistence_ = true;
    bool useKeychainPersistence_ = false;
    bool shouldPresentCredentialsBeforeChallenge_ = true;
    bool shouldPresentAuthenticationDialog_ = false;
    bool shouldPresentProxyAuthenticationDialog_ = true;
    bool validatesSecureCertificate_ = true;
    bool shouldAttemptPersistentConnection_ = true;
    double persistentConnectionTimeoutSeconds_ = 60.0;
    bool allowResumeForFileDownloads_ = false;
    QString downloadDestinationPath_;
    QString temporaryFileDownloadPath_;
    std::uint64_t partialDownloadSize_ = 0;
    std::unique_ptr<DownloadFile> fileDownload_;
    std::optional<Error> fileError_;
    std::shared_ptr<QNCacheDelegate> downloadCache_;
    int cachePolicy_ = QNCacheDelegate::DefaultCachePolicy;
    int cacheStoragePolicy_ = 0;
    double secondsToCache_ = 0;
    bool didUseCachedResponse_ = false;

    QString username_, password_, domain_;
    QString proxyUsername_, proxyPassword_, proxyDomain_;
    QString proxyHost_;
    int proxyPort_ = 0;
    QString proxyType_;
    QUrl PACurl_;
    int authenticationNeeded_ = 0;
    AuthenticationState serverAuthentication_;
    AuthenticationState proxyAuthentication_;
    // The Proxy-Authorization value: for the proxy only (on the tunnel's CONNECT for https).
    QString proxyAuthorization_;
    std::atomic<Awaiting> awaiting_{Awaiting::Nothing};

    int responseStatusCode_ = 0;
    QString responseStatusMessage_;
    HttpHeaders responseHeaders_;
    QList<Cookie> responseCookies_;
    bool haveReadResponseHeaders_ = false;
    bool needsRedirect_ = false;
    QUrl redirectURL_;
    RedirectKind redirectKind_ = RedirectKind::None;
    std::optional<QByteArray> rawResponseData_;
    QByteArray readBuffer_;
    std::uint64_t contentLength_ = 0;
    std::uint64_t totalBytesRead_ = 0;
    std::uint64_t totalBytesSent_ = 0;
    std::uint64_t lastBytesRead_ = 0;
    std::uint64_t lastBytesSent_ = 0;
    std::uint64_t uploadBufferSize_ = 0;
    bool updatedProgress_ = false;
    bool downloadComplete_ = false;
    std::optional<Error> error_;
    std::atomic<bool> complete_{false};
    std::atomic<bool> inProgress_{false};
    std::weak_ptr<QNHTTPRequest> mainRequest_;

    HttpRequestMessage message_;
    boost::asio::io_context* context_ = nullptr;
    // The private loop of a synchronous run, kept alive by work still on its way to it.
    std::shared_ptr<boost::asio::io_context> privateContext_;
    std::shared_ptr<HttpReadStream> readStream_;
    bool readStreamIsScheduled_ = false;
    std::shared_ptr<PersistentConnection> connectionInfo_;
    bool connectionCanBeReused_ = false;
    std::optional<Clock::time_point> lastActivityTime_;
    std::shared_ptr<boost::asio::steady_timer> statusTimer_;
    std::shared_ptr<boost::asio::steady_timer> wakeTimer_;
};
