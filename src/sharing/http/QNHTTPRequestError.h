#pragma once
// The errors of a request, in the domain "QNHTTPRequestErrorDomain". Five of them are the same
// for every request and are made once, with their texts from the localisation (time-out,
// authentication, cancel, bad request, too many redirects); the others are made at the failure,
// with the reason and, where there is one, the underlying error of the system.
#include "platform/foundation/Error.h"
#include "platform/net/StreamError.h"

#include <optional>

class QNHTTPRequestError {
public:
    QNHTTPRequestError() = delete;

    static inline const QString domain = QStringLiteral("QNHTTPRequestErrorDomain");
    static inline const QString failureReasonKey = QStringLiteral("NSLocalizedFailureReason");

    enum Code {
        ConnectionFailure = 1,
        RequestTimedOut = 2,
        Authentication = 3,
        RequestCancelled = 4,
        UnableToCreateRequest = 5,
        InternalErrorWhileBuildingRequest = 6,
        InternalErrorWhileApplyingCredentials = 7,
        FileManagement = 8,
        TooMuchRedirection = 9,
        UnhandledException = 10,
    };

    // One of the five shared errors (codes 2, 3, 4, 5 and 9).
    static const Error& shared(Code code);
    static Error make(Code code, const QString& description,
                      const std::optional<Error>& underlying = std::nullopt);
    // Code 1: a connection failure, named an SSL problem when TLS failed.
    static Error connectionFailure(const StreamError& error);
    // Code 9 for a redirect from https to http, which is never followed.
    static Error insecureRedirection();
    // Code 10, for the exception being handled: its type as description, its text as reason.
    static Error unhandledException();
};
