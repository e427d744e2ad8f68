#pragma once
// The small preview picture a camera stores inside a JPEG photo's EXIF block, found without
// decoding the photo: only the file's first segments are read (at most kMaximumHeaderBytes).
// Every offset and length in the block is checked against the bytes read, so a damaged or
// hostile file gives nothing rather than a read out of bounds.
#include <QByteArray>
#include <QString>

#include <optional>

class ExifThumbnail {
public:
    // How much of the file start is searched for the EXIF block.
    static constexpr qint64 kMaximumHeaderBytes = 256 * 1024;

    struct Found {
        QByteArray jpeg;     // the preview, itself a JPEG file
        int orientation = 1; // the photo's EXIF orientation (1 to 8), which the preview shares
    };

    // The preview in the JPEG file at path; nullopt when the file has none or is not a JPEG.
    static std::optional<Found> read(const QString& path);
    // The same from the first bytes of a JPEG file.
    static std::optional<Found> fromHeader(const QByteArray& header);
};
