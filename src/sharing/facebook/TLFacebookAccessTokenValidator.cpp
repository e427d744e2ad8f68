// TLFacebookAccessTokenValidator: a GET of "/me" with the token; the request is forgotten before
// the delegate hears the verdict, so the delegate may start the next check at once.
#include "sharing/facebook/TLFacebookAccessTokenValidator.h"

#include "sharing/facebook/FacebookGraphReply.h"
#include "sharing/facebook/FacebookURLs.h"
#include "sharing/http/QNFormDataRequest.h"

TLFacebookAccessTokenValidator::TLFacebookAccessTokenValidator(QString accessToken)
    : accessToken_(std::move(accessToken))
{
}

TLFacebookAccessTokenValidator::~TLFacebookAccessTokenValidator()
{
    // The request is detached before the validator goes, so no answer can reach a destroyed
    // delegate.
    cancelRequest();
}

void TLFacebookAccessTokenValidator::cancelRequest()
{
    if (!activeRequest_)
        return;
    // The delegate is cleared before cancel(), so nothing cancel() triggers can call back into
    // this validator.
    activeRequest_->setDelegate(nullptr);
    activeRequest_->cancel();
    activeRequest_.reset();
}

void TLFacebookAccessTokenValidator::validate()
{
    // A check in flight is dropped without a verdict; only the new one reports.
    cancelRequest();
    activeRequest_ = QNFormDataRequest::requestWithURL(
        FacebookURLs::graphURL(QStringLiteral("/me"), accessToken_));
    activeRequest_->setDelegate(this);
    activeRequest_->startAsynchronous();
}

void TLFacebookAccessTokenValidator::requestFinished(QNHTTPRequest& request)
{
    const std::optional<json::Object> me = FacebookGraphReply::resultOf(request);
    // The name is read only from a parsed result; a failed reply gives an empty name.
    finish(me.has_value(), me ? me->value(QStringLiteral("name")).toString() : QString());
}

void TLFacebookAccessTokenValidator::requestFailed(QNHTTPRequest&)
{
    finish(false, {});
}

void TLFacebookAccessTokenValidator::finish(bool valid, QString userName)
{
    activeRequest_.reset();
    // Both the verdict and the name are replaced before the delegate is told. A failure therefore
    // also clears the name of an earlier good check.
    isValid_ = valid;
    userName_ = std::move(userName);
    if (auto* delegate = delegate_.get())
        delegate->accessTokenValidatorDidFinishRequest(*this);
}
