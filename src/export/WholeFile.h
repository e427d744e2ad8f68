#pragma once
// Files read and written whole, for the installer's small text files. Replacing a file is atomic:
// readers see the old file or the new one, never a part. The bytes go to a temporary file beside
// the target, are flushed to disk with the wanted mode, and the temporary file is renamed over
// the target; on failure nothing is left behind. Each call answers 0 or an errno value.
#include <QByteArray>
#include <QString>

#include <sys/types.h>

class WholeFile {
public:
    static int read(const QString& path, QByteArray* bytes);
    // Replaces (or makes) the file at path.
    static int write(const QString& path, const QByteArray& bytes, mode_t mode);
    // Makes a new file at path; fails with EEXIST when anything, a link too, is there.
    static int createNew(const QString& path, const QByteArray& bytes, mode_t mode);
    // The permission bits of the file at path (links followed), or fallback when there is none.
    static mode_t existingMode(const QString& path, mode_t fallback);
};
