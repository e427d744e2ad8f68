// Pictures from pasted and dropped data (see the header). The picture reader reads files only,
// so TIFF data goes through a private temporary file that is removed at once.
#include "app/pasteboard/PasteboardPicture.h"

#include "platform/image/ImageSource.h"

#include <QDir>
#include <QImage>
#include <QMimeData>
#include <QTemporaryFile>

#include <algorithm>

namespace {

Picture readTiff(const QByteArray& bytes)
{
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("quorvel-paste-XXXXXX.tiff")));
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        return {};
    file.close();
    return ImageSource(file.fileName()).createImage();
}

// Whether the data holds bytes of some picture type.
bool offersPictureBytes(const QMimeData& data)
{
    const QStringList formats = data.formats();
    return std::any_of(formats.begin(), formats.end(), [&data](const QString& format) {
        return format.startsWith(QLatin1String("image/")) && !data.data(format).isEmpty();
    });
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
    return {Picture(), offersPictureBytes(data)};
}

} // namespace PasteboardPicture
