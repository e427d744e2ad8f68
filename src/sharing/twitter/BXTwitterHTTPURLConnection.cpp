// BXTwitterHTTPURLConnection: each callback keeps the connection alive while it runs, since the
// engine drops it from its table from inside the callback.
#include "sharing/twitter/BXTwitterHTTPURLConnection.h"

#include "platform/foundation/StringPhotoFiltersAdditonal.h"
#include "sharing/http/QNHTTPRequest.h"
#include "sharing/oauth/MutableURLRequest.h"

namespace {

// How long a request may stall before it fails.
constexpr double timeoutSeconds = 25.0;

} // namespace

std::shared_ptr<BXTwitterHTTPURLConnection> BXTwitterHTTPURLConnection::connectionWithRequest(
    MutableURLRequest& request, BXTwitterHTTPURLConnectionDelegate* delegate, int requestType,
    int responseType, const Credentials& credentials)
{
    // Prepared before the transport is made, so the transport carries the signed request.
    request.prepare();
    std::shared_ptr<QNHTTPRequest> transport = request.makeHTTPRequest();
    if (!transport)
        return nullptr;
    transport->setUseCookiePersistence(false);
    transport->setTimeOutSeconds(timeoutSeconds);
    // Credentials are used only when both parts are non-empty; otherwise the request goes without
    // them.
    if (!credentials.username.isEmpty() && !credentials.password.isEmpty()) {
        transport->setUsername(credentials.username);
        transport->setPassword(credentials.password);
        transport->setUseSessionPersistence(false);
        transport->setUseKeychainPersistence(false);
        transport->setShouldPresentCredentialsBeforeChallenge(false);
    }
    // Made with new because the constructor is private, which make_shared cannot reach.
    std::shared_ptr<BXTwitterHTTPURLConnection> connection(
        new BXTwitterHTTPURLConnection(transport, delegate, requestType, responseType));
    // The delegate is set before the request starts so no callback is missed; the transport does
    // not own the connection, and cancel clears this pointer again.
    transport->setDelegate(connection.get());
    transport->startAsynchronous();
    return connection;
}

BXTwitterHTTPURLConnection::BXTwitterHTTPURLConnection(std::shared_ptr<QNHTTPRequest> request,
                                                       BXTwitterHTTPURLConnectionDelegate* delegate,
                                                       int requestType, int responseType)
    : request_(std::move(request)), delegate_(delegate), requestType_(requestType),
      responseType_(responseType), identifier_(StringPhotoFiltersAdditonal::stringWithUUID()),
      URL_(request_->url())
{
}

BXTwitterHTTPURLConnection::~BXTwitterHTTPURLConnection()
{
    cancel();
}

void BXTwitterHTTPURLConnection::cancel()
{
    // The delegate is cleared first so the cancel cannot call back into a connection being
    // cancelled or destroyed.
    request_->setDelegate(nullptr);
    request_->cancel();
}

int BXTwitterHTTPURLConnection::statusCode() const
{
    return request_->responseStatusCode();
}

const HttpHeaders& BXTwitterHTTPURLConnection::responseHeaders() const
{
    return request_->responseHeaders();
}

QString BXTwitterHTTPURLConnection::description() const
{
    // User info and query are removed from the address, so user name, password and parameters stay
    // out of the text.
    return QStringLiteral("<BXTwitterHTTPURLConnection %1> (requestType = %2, identifier = %3)")
        .arg(URL_.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery))
        .arg(requestType_)
        .arg(identifier_);
}

void BXTwitterHTTPURLConnection::requestReceivedResponseHeaders(QNHTTPRequest&)
{
    // shared_from_this needs a shared owner, which connectionWithRequest gives; without keep the
    // engine could destroy the connection in the middle of this call.
    const auto keep = shared_from_this();
    if (auto* delegate = delegate_.get())
        delegate->connectionDidReceiveResponse(*this);
}

void BXTwitterHTTPURLConnection::requestFinished(QNHTTPRequest& request)
{
    const auto keep = shared_from_this();
    // The body is taken whole when the request finishes and appended to the data cleared at the
    // head.
    appendData(request.responseData());
    if (auto* delegate = delegate_.get())
        delegate->connectionDidFinishLoading(*this);
}

void BXTwitterHTTPURLConnection::requestFailed(QNHTTPRequest& request)
{
    const auto keep = shared_from_this();
    if (auto* delegate = delegate_.get())
        delegate->connectionDidFailWithError(*this, request.error().value_or(Error()));
}
