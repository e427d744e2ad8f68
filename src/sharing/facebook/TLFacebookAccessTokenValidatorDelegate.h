#pragma once
// What the access-token validator tells its delegate: the check has ended, with a verdict in
// isValid() (and the user's name in userName() when the token is good). Sent on the main thread,
// once per validate().
#include "kit/DelegatePointer.h"

class TLFacebookAccessTokenValidator;

class TLFacebookAccessTokenValidatorDelegate : public KitDelegate {
public:
    virtual void accessTokenValidatorDidFinishRequest(TLFacebookAccessTokenValidator&) {}
};
