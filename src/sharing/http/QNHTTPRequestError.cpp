// QNHTTPRequestError: exception types are named as the compiler spells them, demangled.
#include "sharing/http/QNHTTPRequestError.h"

#include "platform/foundation/Localisation.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <map>
#include <memory>
#include <typeinfo>

namespace {

// Its only user-info entry is the description, looked up through tr_key from the given English
// text.
Error localisedError(QNHTTPRequestError::Code code, const char* text)
{
    return Error(QNHTTPRequestError::domain, code,
                 {{Error::localizedDescriptionKey, tr_key(text)}});
}

// A null type gives "unknown exception"; if demangling fails (nonzero status or null buffer), the
// raw name from type_info is returned instead. The demangled buffer is released with std::free by
// the unique_ptr.
QString demangledName(const std::type_info* type)
{
    if (!type)
        return QStringLiteral("unknown exception");
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), std::free);
    return QString::fromUtf8(status == 0 && name ? name.get() : type->name());
}

// Rethrows the exception now being handled, so it may only be called inside a catch block.
// Exceptions not derived from std::exception give an empty reason.
QString currentExceptionReason()
{
    try {
        throw;
    } catch (const std::exception& exception) {
        return QString::fromUtf8(exception.what());
    } catch (...) {
        return {};
    }
}

} // namespace

const Error& QNHTTPRequestError::shared(Code code)
{
    // Built once, on the first call, and shared by every later caller.
    static const std::map<Code, Error> errors{
        {RequestTimedOut, localisedError(RequestTimedOut, "The request timed out")},
        {Authentication, localisedError(Authentication, "Authentication needed")},
        {RequestCancelled, localisedError(RequestCancelled, "The request was cancelled")},
        {UnableToCreateRequest,
         localisedError(UnableToCreateRequest, "Unable to create request (bad url?)")},
        {TooMuchRedirection,
         localisedError(TooMuchRedirection,
                        "The request failed because it redirected too many times")},
    };
    // at() throws std::out_of_range for any code other than the five in the map.
    return errors.at(code);
}

Error QNHTTPRequestError::make(Code code, const QString& description,
                               const std::optional<Error>& underlying)
{
    QVariantMap userInfo{{Error::localizedDescriptionKey, description}};
    // The underlying error is added only when one is given.
    if (underlying)
        userInfo.insert(Error::underlyingErrorKey, QVariant::fromValue(*underlying));
    return Error(domain, code, userInfo);
}

Error QNHTTPRequestError::connectionFailure(const StreamError& error)
{
    const QString failure = QStringLiteral("A connection failure occurred");
    // For TLS failures the text becomes "A connection failure occurred: SSL problem (...)". Unlike
    // the shared errors, this text is not localised.
    const QString description =
        error.category() == StreamError::Category::Tls
            ? QStringLiteral("%1: SSL problem (possibly a bad/expired/self-signed certificate)")
                  .arg(failure)
            : failure;
    return make(ConnectionFailure, description, error.underlying());
}

Error QNHTTPRequestError::insecureRedirection()
{
    // Made on each call rather than taken from the shared map, so its text differs from the shared
    // code 9 error.
    return localisedError(TooMuchRedirection,
                          "The request was redirected from a secure to an insecure address");
}

Error QNHTTPRequestError::unhandledException()
{
    const QString name = demangledName(abi::__cxa_current_exception_type());
    // The nested error carries only the domain and code 10.
    const Error inner(domain, UnhandledException);
    Error error = make(UnhandledException, name, inner);
    // The failure reason is added to a copy of the user info, and a new error is built from that
    // copy.
    QVariantMap userInfo = error.userInfo();
    userInfo.insert(failureReasonKey, currentExceptionReason());
    return Error(domain, UnhandledException, userInfo);
}
