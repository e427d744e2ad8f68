// OARequestParameter: the encoded forms come from the one percent-encoder of the signer.
#include "sharing/oauth/OARequestParameter.h"

#include "sharing/oauth/OAPercentEncoding.h"

QString OARequestParameter::URLEncodedName() const
{
    return OAPercentEncoding::encode(name_);
}

QString OARequestParameter::URLEncodedValue() const
{
    return OAPercentEncoding::encode(value_);
}

QString OARequestParameter::URLEncodedNameValuePair() const
{
    return URLEncodedName() + '=' + URLEncodedValue();
}
