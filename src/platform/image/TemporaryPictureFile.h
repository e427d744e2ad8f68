// The file a save writes before it replaces its target: created beside the target under a name of
// our own (".saving-XXXXXX.<extension>"), locked while the save runs, flushed to disk and renamed
// over the target (the folder flushed after), removed when the save does not get that far.
//
// A save that was killed leaves its file behind; the next save into the same folder removes such
// files once nobody holds their lock and they have not changed for a minute.
#pragma once

#include <QString>

class TemporaryPictureFile {
public:
    // How long an unlocked file of ours must have been left alone to count as left over.
    static constexpr int kStaleSeconds = 60;

    // Creates the file in the folder; isOpen() tells whether it could, error() why not.
    TemporaryPictureFile(const QString& folder, const QString& extension);
    ~TemporaryPictureFile();
    TemporaryPictureFile(const TemporaryPictureFile&) = delete;
    TemporaryPictureFile& operator=(const TemporaryPictureFile&) = delete;

    bool isOpen() const { return descriptor_ >= 0; }
    const QString& path() const { return path_; }
    // The error number of the last failure.
    int error() const { return error_; }

    // Flushes the written file to disk, renames it over the target and flushes the folder; false
    // with error() set when the file cannot be flushed or renamed (it is then removed).
    bool replace(const QString& targetPath);

    // Removes the files of killed saves from the folder.
    static void removeStale(const QString& folder);

private:
    QString path_;
    int descriptor_ = -1;
    int error_ = 0;
    bool replaced_ = false;
};
