// Pictures from pasted and dropped data (see the header). The picture reader reads files only,
// so TIFF data goes through a private temporary file that is removed at once.
#include "app/opening/PasteboardPicture.h"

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

} // namespace

namespace PasteboardPicture {

Picture read(const QMimeData& data)
{
    if (data.hasFormat(kTiffType)) {
        const Picture tiff = readTiff(data.data(kTiffType));
        if (!tiff.isNull())
            return tiff;
    }
    if (data.hasImage())
        return Picture::fromQImage(qvariant_cast<QImage>(data.imageData()));
    return {};
}

} // namespace PasteboardPicture
