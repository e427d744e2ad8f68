// OFFlickrAPIRequest: the signed description of each exchange is made by the OAuth signer and
// turned into a transport request; the exchange is taken off the object before the delegate
// hears of its end, so the delegate may start the next one or destroy this object.
#include "sharing/flickr/OFFlickrAPIRequest.h"

#include "platform/foundation/Dispatch.h"
#include "sharing/flickr/FlickrRESTReply.h"
#include "sharing/flickr/OFFlickrAPIRequestError.h"
#include "sharing/http/QNFormDataRequest.h"
#include "sharing/http/QNHTTPRequest.h"
#include "sharing/http/QNHTTPRequestError.h"
#include "sharing/oauth/OAMutableURLRequest.h"
#include "sharing/oauth/OAPercentEncoding.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Only 2xx statuses count. A 3xx, 4xx or 5xx status, or a status of 0, is a failure.
bool succeeded(const QNHTTPRequest& request)
{
    return request.responseStatusCode() >= 200 && request.responseStatusCode() < 300;
}

// The pairs of a form-encoded reply body.
QHash<QString, QString> replyPairs(const QByteArray& body)
{
    QHash<QString, QString> pairs;
    for (const OARequestParameter& pair : OAPercentEncoding::decodeForm(body))
        pairs.insert(pair.name(), pair.value());
    return pairs;
}

const QString tokenKey = QStringLiteral("oauth_token");
const QString secretKey = QStringLiteral("oauth_token_secret");

// The pairs of a token step's reply; nothing, with the error, when the service refused the step
// or named no token.
std::optional<QHash<QString, QString>> tokenReply(const QNHTTPRequest& request, Error& error)
{
    const QByteArray body = request.responseData();
    // The status is checked before the body is parsed. A refusal therefore reports the status code
    // and raw body, not "no token".
    if (!succeeded(request)) {
        error = OFFlickrAPIRequestError::refused(request.responseStatusCode(), body);
        return std::nullopt;
    }
    QHash<QString, QString> reply = replyPairs(body);
    // QHash::value gives an empty string for an absent name, so a missing pair and an empty value
    // are both refused.
    if (reply.value(tokenKey).isEmpty() || reply.value(secretKey).isEmpty()) {
        error = OFFlickrAPIRequestError::faultyReply(QStringLiteral("the reply holds no token"));
        return std::nullopt;
    }
    return reply;
}

OARequestParameters parametersOf(const OFFlickrAPIRequest::Arguments& arguments)
{
    OARequestParameters parameters;
    // QMap iterates in key order, so {"tags": ..., "api_key": ...} comes out as api_key, then
    // tags.
    for (auto it = arguments.begin(); it != arguments.end(); ++it)
        parameters.append({it.key(), it.value()});
    return parameters;
}

} // namespace

OFFlickrAPIRequest::OFFlickrAPIRequest(std::shared_ptr<OFFlickrAPIContext> context)
    : context_(std::move(context)), timeoutInterval_(QNHTTPRequest::defaultTimeOutSeconds())
{
}

OFFlickrAPIRequest::~OFFlickrAPIRequest()
{
    // The running transport is detached and stopped, so none of its callbacks reach this object
    // after destruction.
    cancel();
}

void OFFlickrAPIRequest::cancel()
{
    // exchange_ is bumped even when nothing runs. That way a failure posted by failLater for a
    // request that never started is dropped too.
    ++exchange_;
    if (!running_)
        return;
    // running_ is emptied first, and the transport loses both delegates before it is cancelled, so
    // it cannot call back into this object.
    const std::shared_ptr<QNHTTPRequest> stopped = std::move(running_);
    stopped->setDelegate(nullptr);
    stopped->setUploadProgressDelegate(nullptr);
    stopped->cancel();
}

std::shared_ptr<QNHTTPRequest>
OFFlickrAPIRequest::signedGET(const QUrl& url, const std::optional<OAToken>& token,
                              const OARequestParameters& query,
                              const OARequestParameters& OAuthParameters) const
{
    // The consumer always signs. The token is nothing for the request-token step, which has no
    // token yet.
    OAMutableURLRequest signer(url, context_->consumer(), token);
    signer.setHTTPMethod(QStringLiteral("GET"));
    signer.setParameters(query);
    signer.setAdditionalOAuthParameters(OAuthParameters);
    signer.setTimeoutInterval(timeoutInterval_);
    signer.setHTTPShouldHandleCookies(false);
    // prepare() is called only after every input to the signature has been set.
    signer.prepare();
    return signer.makeHTTPRequest();
}

std::shared_ptr<QNHTTPRequest> OFFlickrAPIRequest::uploadForm(QIODevice& stream,
                                                              const QString& suggestedFilename,
                                                              const QString& MIMEType,
                                                              const Arguments& arguments) const
{
    const QUrl& endpoint = context_->photoUploadEndpoint();
    OAMutableURLRequest signer(endpoint, context_->consumer(), context_->token());
    signer.setHTTPMethod(QStringLiteral("POST"));
    // Only the text arguments are signed form fields. The photo is added to the form below and
    // stays outside the signature.
    signer.setSignedFormFields(parametersOf(arguments));
    // An unsendable address, such as an invalid upload setting, yields nullptr. start() turns that
    // into a later UnableToCreateRequest failure.
    if (!signer.hasSendableURL())
        return nullptr;
    signer.prepare();

    auto form = QNFormDataRequest::requestWithURL(endpoint);
    form->setRequestMethod(QStringLiteral("POST"));
    form->addRequestHeader(QStringLiteral("Authorization"),
                           signer.valueForHTTPHeaderField(QStringLiteral("Authorization")));
    for (auto it = arguments.begin(); it != arguments.end(); ++it)
        form->addPostValue(it.value(), it.key());
    const auto* file = qobject_cast<const QFile*>(&stream);
    // A file with a native path is passed by name and copied when the exchange starts. Any other
    // device is read whole now, from its current position.
    if (file && QFileInfo(file->fileName()).isNativePath())
        form->addFile(file->fileName(), suggestedFilename, MIMEType, photoFieldName);
    else
        form->addData(stream.readAll(), suggestedFilename, MIMEType, photoFieldName);
    form->setPostFormat(QNFormDataRequest::PostFormat::MultipartFormData);
    form->setTimeOutSeconds(timeoutInterval_);
    form->setUseCookiePersistence(false);
    return form;
}

void OFFlickrAPIRequest::start(std::shared_ptr<QNHTTPRequest> request, Step step)
{
    // Cancelling first drops the running exchange. Its bump of exchange_ also voids any failure
    // still posted for that exchange.
    cancel();
    if (!request) {
        // failLater, not fail, so the delegate is never called from inside the caller's own start
        // call.
        failLater(QNHTTPRequestError::shared(QNHTTPRequestError::UnableToCreateRequest));
        return;
    }
    running_ = std::move(request);
    step_ = step;
    // Reset for each exchange, so progress left from an earlier upload does not carry over.
    bytesSent_ = 0;
    running_->setDelegate(this);
    if (step == Step::Upload)
        running_->setUploadProgressDelegate(this);
    running_->startAsynchronous();
}

void OFFlickrAPIRequest::failLater(const Error& error)
{
    // exchange_ is captured when the failure is posted. Say start fails with exchange_ at 1, and
    // the caller starts again (now 2) before the post runs. Then 1 ≠ 2 and the stale failure is
    // skipped; so is any failure whose life token has expired.
    Dispatch::main().async(
        [this, life = QNHTTPRequestDelegate::lifeToken(), exchange = exchange_, error] {
            if (!life.expired() && exchange == exchange_)
                fail(error);
        });
}

void OFFlickrAPIRequest::fail(const Error& error)
{
    // With no delegate set, a failure goes unreported.
    if (auto* delegate = delegate_.get())
        delegate->flickrAPIRequestDidFailWithError(*this, error);
}

void OFFlickrAPIRequest::fetchOAuthRequestTokenWithCallbackURL(const QUrl& callbackURL)
{
    const OARequestParameters callback{
        {QStringLiteral("oauth_callback"), callbackURL.toString(QUrl::FullyEncoded)}};
    start(signedGET(context_->requestTokenURL(), std::nullopt, {}, callback), Step::RequestToken);
}

void OFFlickrAPIRequest::fetchOAuthAccessTokenWithRequestToken(const QString& requestToken,
                                                               const QString& verifier)
{
    // The request token is paired with the secret the context holds. The caller must have stored
    // that secret, from the request-token step, with setOAuthTokenSecret first.
    const OAToken token(requestToken, context_->OAuthTokenSecret());
    const OARequestParameters verification{{QStringLiteral("oauth_verifier"), verifier}};
    start(signedGET(context_->accessTokenURL(), token, {}, verification), Step::AccessToken);
}

void OFFlickrAPIRequest::callAPIMethodWithGET(const QString& method, const Arguments& arguments)
{
    // "method" comes first, and the arguments follow in key order.
    OARequestParameters query{{QStringLiteral("method"), method}};
    query += parametersOf(arguments);
    start(signedGET(context_->RESTAPIEndpoint(), context_->token(), query, {}), Step::APICall);
}

void OFFlickrAPIRequest::uploadImageStream(QIODevice& stream, const QString& suggestedFilename,
                                           const QString& MIMEType, const Arguments& arguments)
{
    start(uploadForm(stream, suggestedFilename, MIMEType, arguments), Step::Upload);
}

void OFFlickrAPIRequest::requestFinished(QNHTTPRequest& request)
{
    // Callbacks from a transport that is no longer current, for instance one replaced by a new
    // start, are ignored.
    if (&request != running_.get())
        return;
    // finished keeps the transport alive while its reply is read, though running_ is already
    // empty.
    const std::shared_ptr<QNHTTPRequest> finished = std::move(running_);
    switch (step_) {
    case Step::RequestToken:
        finishRequestTokenStep(*finished);
        break;
    case Step::AccessToken:
        finishAccessTokenStep(*finished);
        break;
    case Step::APICall:
    case Step::Upload:
        finishRESTExchange(*finished);
        break;
    }
}

void OFFlickrAPIRequest::requestFailed(QNHTTPRequest& request)
{
    if (&request != running_.get())
        return;
    const std::shared_ptr<QNHTTPRequest> failed = std::move(running_);
    // A transport that failed without naming an error is reported with a default Error.
    fail(failed->error().value_or(Error()));
}

void OFFlickrAPIRequest::requestDidSendBytes(QNHTTPRequest& request, long long bytes)
{
    if (&request != running_.get())
        return;
    const auto total = static_cast<long long>(request.postLength());
    // Progress is held between 0 and postLength. For example, with a total of 1000, 900 sent and
    // 200 more, it gives 1000. A total of 0 reports nothing.
    bytesSent_ = std::clamp(bytesSent_ + bytes, 0LL, total);
    if (total == 0)
        return;
    if (auto* delegate = delegate_.get())
        delegate->flickrAPIRequestImageUploadSentBytes(*this, bytesSent_, total);
}

void OFFlickrAPIRequest::finishRequestTokenStep(const QNHTTPRequest& request)
{
    Error error;
    const auto reply = tokenReply(request, error);
    if (!reply)
        return fail(error);
    if (auto* delegate = delegate_.get())
        delegate->flickrAPIRequestDidObtainOAuthRequestToken(*this, reply->value(tokenKey),
                                                             reply->value(secretKey));
}

void OFFlickrAPIRequest::finishAccessTokenStep(const QNHTTPRequest& request)
{
    Error error;
    const auto reply = tokenReply(request, error);
    if (!reply)
        return fail(error);
    if (auto* delegate = delegate_.get()) {
        // fullname, username and user_nsid are empty strings when the reply lacks them. Only the
        // token and its secret are required.
        delegate->flickrAPIRequestDidObtainOAuthAccessToken(
            *this, reply->value(tokenKey), reply->value(secretKey),
            reply->value(QStringLiteral("fullname")), reply->value(QStringLiteral("username")),
            reply->value(QStringLiteral("user_nsid")));
    }
}

void OFFlickrAPIRequest::finishRESTExchange(const QNHTTPRequest& request)
{
    const QByteArray body = request.responseData();
    Error error;
    const std::optional<QVariantMap> response = FlickrRESTReply::read(body, error);
    // A read error in OFFlickrAPIRequestError's domain on a non-2xx status becomes a refusal
    // carrying the status and raw body. So a 503 with an HTML page reports 503, not a parse
    // problem.
    if (!response && error.domain() == OFFlickrAPIRequestError::domain && !succeeded(request))
        return fail(OFFlickrAPIRequestError::refused(request.responseStatusCode(), body));
    if (!response)
        return fail(error);
    if (auto* delegate = delegate_.get())
        delegate->flickrAPIRequestDidCompleteWithResponse(*this, *response);
}
