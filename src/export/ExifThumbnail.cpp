// ExifThumbnail: the JPEG segments are walked up to the first APP1 "Exif" segment (or the start
// of the picture data); inside it, the TIFF structure's first directory gives the orientation
// (tag 0x0112) and the second the preview's offset and length (tags 0x0201 and 0x0202).
#include "export/ExifThumbnail.h"

#include <QFile>

#include <cstdint>

namespace {

constexpr quint16 kOrientationTag = 0x0112;
constexpr quint16 kThumbnailOffsetTag = 0x0201;
constexpr quint16 kThumbnailLengthTag = 0x0202;
constexpr int kDirectoryEntryBytes = 12;
// More entries than any camera writes: a count above it is damage.
constexpr int kMaximumDirectoryEntries = 1000;

// Reads the TIFF structure inside an EXIF segment, in its own byte order.
class TiffReader {
public:
    explicit TiffReader(QByteArrayView tiff) : tiff_(tiff) {}

    bool readByteOrder()
    {
        if (tiff_.size() < 8)
            return false;
        if (tiff_.startsWith("II"))
            bigEndian_ = false;
        else if (tiff_.startsWith("MM"))
            bigEndian_ = true;
        else
            return false;
        return u16(2) == 42;
    }
    bool has(qint64 offset, qint64 length) const
    {
        return offset >= 0 && length >= 0 && offset + length <= tiff_.size();
    }
    quint16 u16(qint64 at) const
    {
        if (!has(at, 2))
            return 0;
        const auto b = [&](qint64 i) { return quint16(quint8(tiff_[at + i])); };
        return bigEndian_ ? quint16(b(0) << 8 | b(1)) : quint16(b(1) << 8 | b(0));
    }
    quint32 u32(qint64 at) const
    {
        return bigEndian_ ? quint32(u16(at)) << 16 | u16(at + 2)
                          : quint32(u16(at + 2)) << 16 | u16(at);
    }
    // The value of a SHORT or LONG entry; the directory's entries are scanned for the tag.
    std::optional<quint32> value(qint64 directory, quint16 tag) const
    {
        const int count = u16(directory);
        if (count > kMaximumDirectoryEntries ||
            !has(directory + 2, qint64(count) * kDirectoryEntryBytes))
            return std::nullopt;
        for (int i = 0; i < count; ++i) {
            const qint64 entry = directory + 2 + qint64(i) * kDirectoryEntryBytes;
            if (u16(entry) != tag)
                continue;
            const quint16 type = u16(entry + 2);
            return type == 3 ? quint32(u16(entry + 8)) : u32(entry + 8); // SHORT or LONG
        }
        return std::nullopt;
    }
    qint64 nextDirectory(qint64 directory) const
    {
        return u32(directory + 2 + qint64(u16(directory)) * kDirectoryEntryBytes);
    }
    QByteArrayView bytes(qint64 offset, qint64 length) const
    {
        return tiff_.sliced(offset, length);
    }

private:
    QByteArrayView tiff_;
    bool bigEndian_ = false;
};

// The EXIF segment's TIFF bytes, or an empty view when the header has none before the picture.
QByteArrayView exifTiff(const QByteArray& header)
{
    if (!header.startsWith("\xff\xd8"))
        return {};
    qint64 at = 2;
    while (at + 4 <= header.size() && quint8(header[at]) == 0xff) {
        const quint8 marker = quint8(header[at + 1]);
        const qint64 length = quint16(quint8(header[at + 2]) << 8 | quint8(header[at + 3]));
        if (marker == 0xda || length < 2 || at + 2 + length > header.size())
            return {};
        const QByteArrayView segment(header.constData() + at + 4, length - 2);
        if (marker == 0xe1 && segment.startsWith(QByteArrayView("Exif\0\0", 6)))
            return segment.sliced(6);
        at += 2 + length;
    }
    return {};
}

} // namespace

std::optional<ExifThumbnail::Found> ExifThumbnail::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return fromHeader(file.read(kMaximumHeaderBytes));
}

std::optional<ExifThumbnail::Found> ExifThumbnail::fromHeader(const QByteArray& header)
{
    TiffReader tiff(exifTiff(header));
    if (!tiff.readByteOrder())
        return std::nullopt;
    const qint64 first = tiff.u32(4);
    const qint64 second = tiff.has(first, 2) ? tiff.nextDirectory(first) : 0;
    if (second <= 0 || !tiff.has(second, 2))
        return std::nullopt;
    const auto offset = tiff.value(second, kThumbnailOffsetTag);
    const auto length = tiff.value(second, kThumbnailLengthTag);
    if (!offset || !length || *length == 0 || !tiff.has(*offset, *length))
        return std::nullopt;
    Found found;
    found.jpeg = tiff.bytes(*offset, *length).toByteArray();
    const int orientation = int(tiff.value(first, kOrientationTag).value_or(1));
    found.orientation = orientation >= 1 && orientation <= 8 ? orientation : 1;
    return found;
}
