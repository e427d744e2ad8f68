// Error: the generic description used when an error carries none of its own.
#include "platform/foundation/Error.h"

#include <cstring>

QString Error::localizedDescription() const
{
    const QString given = userInfo_.value(localizedDescriptionKey).toString();
    if (!given.isEmpty())
        return given;
    return QStringLiteral("The operation couldn't be completed. (%1 error %2.)")
        .arg(domain_)
        .arg(code_);
}

Error Error::fromErrno(int code)
{
    return Error(posixDomain, code,
                 {{localizedDescriptionKey, QString::fromLocal8Bit(std::strerror(code))}});
}
