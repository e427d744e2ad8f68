#pragma once
// Checks whether a Facebook access token still works by asking the Graph API who "/me" is, and
// learns the user's name on the way. Any answer but a proper result (a refusal, a page that is not
// JSON, a server error, a failed request) makes the token invalid, so a caller always hears back.
//
//   auto validator = std::make_unique<TLFacebookAccessTokenValidator>(token);
//   validator->setDelegate(this);
//   validator->validate();   // later: accessTokenValidatorDidFinishRequest(*validator)
//
// One request at a time; destroying the validator cancels it silently.
#include "sharing/facebook/TLFacebookAccessTokenValidatorDelegate.h"
#include "sharing/http/QNHTTPRequestDelegate.h"

#include <QString>

#include <memory>

class QNFormDataRequest;

class TLFacebookAccessTokenValidator : public QNHTTPRequestDelegate {
public:
    explicit TLFacebookAccessTokenValidator(QString accessToken);
    ~TLFacebookAccessTokenValidator() override;
    TLFacebookAccessTokenValidator(const TLFacebookAccessTokenValidator&) = delete;
    TLFacebookAccessTokenValidator& operator=(const TLFacebookAccessTokenValidator&) = delete;

    // Starts a check, replacing one in flight.
    void validate();

    // The verdict of the last check: false until one has ended.
    bool isValid() const { return isValid_; }
    // The user's name from the last check that found the token valid; empty otherwise.
    const QString& userName() const { return userName_; }

    TLFacebookAccessTokenValidatorDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TLFacebookAccessTokenValidatorDelegate* delegate) { delegate_ = delegate; }

    void requestFinished(QNHTTPRequest& request) override;
    void requestFailed(QNHTTPRequest& request) override;

private:
    void cancelRequest();
    void finish(bool valid, QString userName);

    QString accessToken_;
    bool isValid_ = false;
    QString userName_;
    DelegatePointer<TLFacebookAccessTokenValidatorDelegate> delegate_;
    std::shared_ptr<QNFormDataRequest> activeRequest_;
};
