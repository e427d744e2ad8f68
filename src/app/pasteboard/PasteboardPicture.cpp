// Pictures from pasted and dropped data (see the header). The picture reader reads files only,
// so TIFF data goes through a private temporary file that is removed at once.
#include "app/pasteboard/PasteboardPicture.h"

#include "platform/image/ImageSource.h"

#include <QDir>
#include <QImage>
#include <QMimeData>
#include <QTemporaryFile>

namespace {

Picture readTiff(const QByteArray& bytes)
{
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("quorvel-paste-XXXXXX.tiff")));
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        return {};
    file.close();
    return ImageSource(file.fileName()).createImage();
}

// The formats of the data that hold bytes of some picture type.
QStringList pictureFormats(const QMimeData& data)
{
    QStringList formats = data.formats();
    formats.removeIf([&data](const QString& format) {
        return !format.startsWith(QLatin1String("image/")) || data.data(format).isEmpty();
    });
    return formats;
}

// The first picture Qt's readers decode from those bytes (data put together by hand offers no
// ready image the way another program's data does).
Picture decodePictureBytes(const QMimeData& data)
{
    for (const QString& format : pictureFormats(data)) {
        const Picture decoded = Picture::fromQImage(QImage::fromData(data.data(format)));
        if (!decoded.isNull())
            return decoded;
    }
    return {};
}

} // namespace

namespace PasteboardPicture {

Reading read(const QMimeData& data)
{
    if (data.hasFormat(kTiffType)) {
        const Picture tiff = readTiff(data.data(kTiffType));
        if (!tiff.isNull())
            return {tiff};
    }
    if (data.hasImage()) {
        const Picture decoded = Picture::fromQImage(qvariant_cast<QImage>(data.imageData()));
        if (!decoded.isNull())
            return {decoded};
    }
    const Picture decoded = decodePictureBytes(data);
    if (!decoded.isNull())
        return {decoded};
    return {Picture(), !pictureFormats(data).isEmpty()};
}

bool offersPicture(const QMimeData& data)
{
    return data.hasImage() || !pictureFormats(data).isEmpty();
}

} // namespace PasteboardPicture
