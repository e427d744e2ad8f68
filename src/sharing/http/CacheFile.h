#pragma once
// One file of a cached answer, replaced as a whole: the bytes go to a new file beside it (named
// after it with six more characters, readable by the user only), are flushed to disk, and the new
// file is renamed over the old one. A reader sees the old file or the new one, never a part, and a
// failure leaves the old file as it was and nothing else behind. Each call answers 0 or an errno
// value.
#include <QByteArray>
#include <QString>

class CacheFile {
public:
    CacheFile() = delete;

    static int write(const QString& path, const QByteArray& bytes);
    // Replaces the file at path with a copy of the file at source.
    static int copy(const QString& path, const QString& source);

    // True for the name of such a file, or of a new file left behind by a crash.
    static bool isNameOfKind(const QString& fileName, const QString& extension);
};
