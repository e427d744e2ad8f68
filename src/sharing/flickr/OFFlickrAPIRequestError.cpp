// OFFlickrAPIRequestError: the service's message is shown as it is; the program's own texts are
// localised.
#include "sharing/flickr/OFFlickrAPIRequestError.h"

#include "platform/foundation/Localisation.h"
#include "sharing/http/QNHTTPRequestError.h"

namespace {

// How much of a refusal's text is kept with the error.
constexpr qsizetype refusalTextLimit = 200;

Error withReason(long code, const QString& description, const QString& reason)
{
    return Error(OFFlickrAPIRequestError::domain, code,
                 {{Error::localizedDescriptionKey, description},
                  {QNHTTPRequestError::failureReasonKey, reason}});
}

} // namespace

Error OFFlickrAPIRequestError::service(long code, const QString& message)
{
    return Error(serviceDomain, code, {{Error::localizedDescriptionKey, message}});
}

Error OFFlickrAPIRequestError::faultyReply(const QString& reason)
{
    return withReason(FaultyReply, tr_key("Flickr sent a reply that cannot be read"), reason);
}

Error OFFlickrAPIRequestError::refused(int status, const QByteArray& body)
{
    const QString text = QString::fromUtf8(body.left(refusalTextLimit)).simplified();
    return withReason(RefusedRequest, tr_key("Flickr refused the request (HTTP %1)").arg(status),
                      text);
}
