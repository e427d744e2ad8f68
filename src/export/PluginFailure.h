#pragma once
// A step of the installer that did not succeed: the file or folder it concerned and the reason,
// in words the user can act on (often the system's own message).
#include "platform/foundation/Error.h"

#include <QString>

struct PluginFailure {
    QString path;
    QString message;

    // The failure of a system call on path, with the system's text for the errno value.
    static PluginFailure fromErrno(const QString& path, int errorNumber)
    {
        return {path, Error::fromErrno(errorNumber).localizedDescription()};
    }

    bool operator==(const PluginFailure& other) const = default;
};
