// The picture Copy offers (see the header). The picture writer writes files only, so the TIFF
// goes through a private temporary folder that is removed at once.
#include "app/pasteboard/PasteboardPictureData.h"

#include "app/pasteboard/PasteboardPicture.h"
#include "platform/image/ImageDestination.h"
#include "platform/image/UniformType.h"

#include <QDebug>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>

namespace {

QByteArray tiffOf(const Picture& picture)
{
    const QTemporaryDir folder;
    if (!folder.isValid())
        return {};
    const QString path = folder.filePath(QStringLiteral("copy.tiff"));
    ImageDestination destination(path, UniformType::tiff);
    destination.addImage(picture);
    if (!destination.finalize()) {
        qWarning().noquote() << "Copy offers no TIFF:" << destination.errorString();
        return {};
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

PasteboardPictureData PasteboardPictureData::fromPicture(const Picture& picture)
{
    PasteboardPictureData data;
    if (picture.isNull())
        return data;
    data.tiff_ = tiffOf(picture);
    data.image_ = picture.toQImage();
    return data;
}

QMimeData* PasteboardPictureData::mimeData() const
{
    auto* data = new QMimeData;
    if (!tiff_.isEmpty())
        data->setData(PasteboardPicture::kTiffType, tiff_);
    if (!image_.isNull())
        data->setImageData(image_);
    return data;
}
