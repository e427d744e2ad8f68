#pragma once
// A download on its way to its destination file. The body is written to a temporary file first:
// the caller's (kept across attempts so that a later request can resume it) or one of our own,
// readable by the user only, made in the destination's folder. Only a whole body takes the
// destination's place, by one rename, after gzip decoding into a second temporary file when the
// answer was compressed; a caller's temporary file on another file system is first copied beside
// the destination. So a failed or cut download leaves the old destination as it was, and nothing
// half-written ever carries its name.
//
//   auto file = DownloadFile::open(destination, callersTemporaryPath, /*append*/ false, &error);
//   file->write(bytes, &error);
//   if (auto failure = file->moveIntoPlace(/*gzipped*/ true)) ... ;
#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class DownloadFile {
public:
    // Opens the file the body goes to: temporaryPath when given (appended to, or emptied first),
    // else a new file beside destination. Nothing, with the error (code 8), when it cannot be made.
    static std::unique_ptr<DownloadFile>
    open(const QString& destination, const QString& temporaryPath, bool append, Error* error);
    ~DownloadFile();
    DownloadFile(const DownloadFile&) = delete;
    DownloadFile& operator=(const DownloadFile&) = delete;

    const QString& path() const { return path_; }
    // Appends bytes; false with the error (code 8) when the file system refuses them.
    bool write(const QByteArray& bytes, Error* error);
    // Puts the whole body in the destination's place; the error (code 8) when that fails, in which
    // case the destination is untouched. The temporary file is gone either way.
    std::optional<Error> moveIntoPlace(bool gzipped);
    // Stops writing; the temporary file is removed unless it should be kept for a later resume.
    void abandon(bool keepPartialFile);

private:
    DownloadFile(QString destination, QString path, int descriptor);

    std::optional<Error> decodeInPlace();
    std::optional<Error> renameIntoPlace(const QString& source);
    std::optional<Error> copyBesideDestination(const QString& source, QString& copy);
    bool closeFile();

    QString destination_;
    QString path_;
    int descriptor_ = -1;
};
