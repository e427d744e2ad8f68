#pragma once
// Writes JPEG photos as cameras do: an EXIF orientation and, optionally, the EXIF preview picture
// of the photo as stored. Used by tests and benchmarks of thumbnails.
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include <exiv2/exiv2.hpp>

#include <mutex>

namespace testsupport {

// True when the photo and its metadata were written.
inline bool writeExifPhoto(const QString& path, const QImage& stored, int orientation,
                           const QImage& preview, int quality = 90)
{
    static std::once_flag once;
    std::call_once(once, [] { Exiv2::XmpParser::initialize(); });
    if (!stored.save(path, "JPEG", quality))
        return false;
    try {
        auto photo = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        photo->readMetadata();
        Exiv2::ExifData& exif = photo->exifData();
        exif["Exif.Image.Orientation"] = uint16_t(orientation);
        if (!preview.isNull()) {
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            preview.save(&buffer, "JPEG", 85);
            Exiv2::ExifThumb(exif).setJpegThumbnail(
                reinterpret_cast<const Exiv2::byte*>(jpeg.constData()), jpeg.size());
        }
        photo->writeMetadata();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace testsupport
