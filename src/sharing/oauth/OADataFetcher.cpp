// OADataFetcher: the callbacks are moved out before they run, so a callback may start the next
// fetch or destroy the fetcher.
#include "sharing/oauth/OADataFetcher.h"

#include "sharing/http/QNHTTPRequest.h"
#include "sharing/http/QNHTTPRequestError.h"
#include "sharing/oauth/OAMutableURLRequest.h"

OADataFetcher::~OADataFetcher()
{
    // Cancelling clears the delegate first, so a fetcher being destroyed is never called back.
    cancel();
}

void OADataFetcher::cancel()
{
    if (!running_)
        return;
    // The delegate is cleared before cancel(), so anything the transport reports while cancelling
    // never reaches requestFailed.
    running_->setDelegate(nullptr);
    running_->cancel();
    running_.reset();
}

void OADataFetcher::fetchDataWithRequest(std::shared_ptr<OAMutableURLRequest> request,
                                         DidFinish didFinish, DidFail didFail)
{
    // The old request is cancelled before its callbacks are replaced, so those callbacks never
    // run.
    cancel();
    request_ = std::move(request);
    didFinish_ = std::move(didFinish);
    didFail_ = std::move(didFail);
    // Signing must come before makeHTTPRequest copies the headers; otherwise the Authorization
    // field would be missing.
    request_->prepare();
    running_ = request_->makeHTTPRequest();
    if (!running_) {
        // The callback is moved into a local before it runs, so it may start a new fetch or
        // destroy the fetcher. This ticket's status is 0.
        const DidFail fail = std::move(didFail_);
        if (fail)
            fail(ticketFor(nullptr),
                 QNHTTPRequestError::shared(QNHTTPRequestError::UnableToCreateRequest));
        return;
    }
    running_->setDelegate(this);
    running_->startAsynchronous();
}

OAServiceTicket OADataFetcher::ticketFor(const QNHTTPRequest* request) const
{
    return OAServiceTicket(request_, request ? request->responseStatusCode() : 0);
}

void OADataFetcher::requestFinished(QNHTTPRequest& request)
{
    // Reports from any request other than the running one are dropped.
    if (&request != running_.get())
        return;
    // running_ is emptied but kept alive until the callback returns, so request stays valid even
    // if the callback starts another fetch.
    const auto keep = std::move(running_);
    const DidFinish finish = std::move(didFinish_);
    if (finish)
        finish(ticketFor(&request), request.responseData());
}

void OADataFetcher::requestFailed(QNHTTPRequest& request)
{
    if (&request != running_.get())
        return;
    const auto keep = std::move(running_);
    const DidFail fail = std::move(didFail_);
    if (fail)
        fail(ticketFor(&request), request.error().value_or(Error()));
}
