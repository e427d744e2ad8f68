#pragma once
// The errors a Flickr request reports besides those of the transport (which come as they are, in
// the domain "QNHTTPRequestErrorDomain"): a refusal the service wrote into its reply
// (stat="fail"), with the service's own code and message, and replies that cannot be used.
#include "platform/foundation/Error.h"

#include <QByteArray>

class OFFlickrAPIRequestError {
public:
    OFFlickrAPIRequestError() = delete;

    static inline const QString domain = QStringLiteral("OFFlickrAPIRequestErrorDomain");
    // The service's errors: code and message as the reply gave them.
    static inline const QString serviceDomain = QStringLiteral("FlickrServiceErrorDomain");

    enum Code {
        // Not a reply of the service's format, or missing what the step needs.
        FaultyReply = 1,
        // A status outside 2xx with nothing better to report.
        RefusedRequest = 2,
    };

    static Error service(long code, const QString& message);
    // reason says what was wrong with the reply.
    static Error faultyReply(const QString& reason);
    // The status and the start of the reply's text (services explain refusals there).
    static Error refused(int status, const QByteArray& body);
};
