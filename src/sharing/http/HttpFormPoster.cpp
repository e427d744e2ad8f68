// HttpFormPoster: the request runs on the shared queue and the network thread like any other;
// it has no delegate, so nothing waits for the main thread, and the caller only waits for the
// operation's end.
#include "sharing/http/HttpFormPoster.h"

#include "sharing/http/QNHTTPRequest.h"

#include <future>

namespace {

bool isSuccessStatus(int status)
{
    return status >= 200 && status < 300;
}

} // namespace

std::optional<QByteArray> HttpFormPoster::post(const QUrl& url, const QByteArray& form,
                                               std::chrono::milliseconds timeout)
{
    auto request = QNHTTPRequest::requestWithURL(url);
    request->setRequestMethod(QStringLiteral("POST"));
    request->addRequestHeader(QStringLiteral("Content-Type"),
                              QStringLiteral("application/x-www-form-urlencoded"));
    request->appendPostData(form);
    request->setTimeOutSeconds(std::chrono::duration<double>(timeout).count());

    auto ended = std::make_shared<std::promise<void>>();
    const std::future<void> end = ended->get_future();
    request->whenFinished([ended] { ended->set_value(); });
    request->startAsynchronous();
    if (end.wait_for(timeout) == std::future_status::timeout) {
        request->cancel();
        end.wait();
    }
    if (request->error() || !isSuccessStatus(request->responseStatusCode()))
        return std::nullopt;
    return request->responseData();
}
