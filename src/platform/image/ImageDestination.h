// Writes one picture to a file of a chosen type (JPEG, PNG, TIFF, BMP, JPEG 2000, OpenEXR) with
// the image properties dictionary as its metadata.
//
// Options come from the dictionary: "Depth" (bits per component: TIFF 8, 16 or 32 float; PNG
// and JPEG 2000 8 or 16; JPEG and BMP always 8; OpenEXR always float; without it the picture's
// own depth where the type allows), "LossyCompressionQuality" (0 to 1, JPEG) and "{TIFF}"
// "Compression" (1 none, 5 LZW, 32773 PackBits, 8 deflate; other codes fall back to LZW).
//
// The file is written beside the target under a temporary name, checked, flushed to disk and then
// renamed over the target, so a failed save leaves an existing file as it was. A target without
// write permission is refused and left alone; a symbolic link is written through to its file; the
// replaced file's permissions (and its owner, when running as root) are kept. Temporary files
// that a killed save left in the folder are removed by the next save there.
#pragma once

#include "platform/image/Picture.h"

#include <QString>
#include <QVariantMap>

#include <string>

class ImageDestination {
public:
    ImageDestination(QString path, QString typeIdentifier);

    // False once something went wrong (an unwritable type, a failed finalize); errorString()
    // says what.
    bool isValid() const { return error_.isEmpty(); }
    const QString& errorString() const { return error_; }

    // The one picture to write and its properties; a later call replaces them.
    void addImage(const Picture& picture, const QVariantMap& properties = {});

    // Writes the file. False with a message when nothing was added or anything fails.
    bool finalize();

private:
    bool writeTemporary(const QString& temporaryPath);
    // "The picture could not be saved as “name”: reason." with the library's text as detail.
    QString failureMessage(const QString& reason, const std::string& detail = {}) const;

    QString path_;
    QString typeIdentifier_;
    QString error_;
    Picture picture_;
    QVariantMap properties_;
};
