#pragma once
// Where request bodies collected on disk (the photo being shared) are written: a folder of the
// user's own under the cache folder, never the shared /tmp. The folder must be a real folder
// (not a link), owned by the user and closed to everyone else (0700); each process works in a
// subfolder named by its process id, and at first use removes the subfolders of processes that
// are gone. Files are created exclusively, readable by the user only (0600).
#include "platform/foundation/Error.h"

#include <QString>

#include <mutex>
#include <optional>

class TemporaryBodyFolder {
public:
    struct File {
        QString path;
        int descriptor = -1; // open for writing; the caller closes it
    };

    // The folder "RequestBodies" under the application's cache folder.
    static TemporaryBodyFolder& shared();
    explicit TemporaryBodyFolder(QString root);

    // A new empty file; nothing, with the system's error, when none can be made.
    std::optional<File> createFile(Error* error = nullptr);
    // This process's folder (prepared on first use); empty when it cannot be had.
    QString folder(Error* error = nullptr);

private:
    bool prepare(Error* error);

    QString root_;
    QString folder_;
    std::once_flag prepared_;
    std::optional<Error> failure_;
};
