#pragma once
// Takes the first free name of the sequence "<base>.<ext>", "<base> 2.<ext>", "<base> 3.<ext>", ...
// in a folder by creating that file exclusively (O_EXCL), so two callers, in this process or
// another, can never get the same name. Anything at a name, a folder too, makes it taken.
#include <QString>

class ExclusiveFileName {
public:
    // The path of the new empty file; empty on failure with the errno value in *errorNumber.
    static QString reserve(const QString& folder, const QString& baseName, const QString& extension,
                           int* errorNumber = nullptr);
    // The n-th name of the sequence (1 is the bare base name); without an extension the names
    // have no dot.
    static QString nameAt(const QString& baseName, const QString& extension, long n);
};
