// MutableURLRequest: the description maps one to one onto the transport's request.
#include "sharing/oauth/MutableURLRequest.h"

#include "sharing/http/QNHTTPRequest.h"

bool MutableURLRequest::hasSendableURL() const
{
    const QString scheme = url_.scheme().toLower();
    return url_.isValid() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url_.host().isEmpty();
}

std::shared_ptr<QNHTTPRequest> MutableURLRequest::makeHTTPRequest() const
{
    // A refused address yields null here; OADataFetcher turns that into an immediate
    // UnableToCreateRequest failure.
    if (!hasSendableURL())
        return nullptr;
    auto request = QNHTTPRequest::requestWithURL(url_);
    request->setRequestMethod(method_);
    // Every header field set so far is copied, including the Authorization field that prepare()
    // added.
    for (const HttpHeaders::Field& field : headers_.fields())
        request->addRequestHeader(field.name, field.value);
    if (!body_.isEmpty())
        request->appendPostData(body_);
    request->setTimeOutSeconds(timeoutInterval_);
    request->setUseCookiePersistence(shouldHandleCookies_);
    return request;
}
