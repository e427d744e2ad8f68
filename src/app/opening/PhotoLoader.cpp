// Reading a photo file (see the header). A path that is no file at all (a folder, nothing there)
// is told apart from a file without a readable picture: the window offers the open panel for the
// first and only an alert for the second.
#include "app/opening/PhotoLoader.h"

#include "app/opening/OpenedImageProperties.h"
#include "platform/image/ImageProperties.h"
#include "platform/image/ImageSource.h"

#include <QFileInfo>

#include <cstdio>

namespace {

// The orientation the file names: the one in "{TIFF}", else the top-level one, else -1.
int statedOrientation(const QVariantMap& properties)
{
    const QVariantMap tiff = properties.value(ImageProperties::tiffGroup).toMap();
    if (tiff.contains(ImageProperties::orientationKey))
        return tiff.value(ImageProperties::orientationKey).toInt();
    return properties.value(ImageProperties::orientationKey, -1).toInt();
}

LoadedPhoto failed(LoadedPhoto photo, LoadedPhoto::Failure failure, const QString& error)
{
    photo.failure = failure;
    photo.errorString = error;
    return photo;
}

} // namespace

namespace PhotoLoader {

LoadedPhoto load(const QString& path)
{
    LoadedPhoto photo;
    photo.path = path;
    const QFileInfo file(path);
    const ImageSource source(path);
    if (!file.exists() || file.isDir())
        return failed(photo, LoadedPhoto::Failure::NoSource, source.errorString());
    if (!source.isValid())
        return failed(photo, LoadedPhoto::Failure::NoImage, source.errorString());
    photo.orientation = statedOrientation(source.properties());
    photo.depth = source.properties().value(ImageProperties::depthKey, 8).toInt();
    std::printf("Image orientation: %d, bpc: %u\n", photo.orientation, unsigned(photo.depth));
    QString error;
    photo.picture = source.createImage(&error);
    if (photo.picture.isNull())
        return failed(photo, LoadedPhoto::Failure::NoImage, error);
    photo.fileProperties = source.properties();
    photo.properties =
        OpenedImageProperties::cleaned(photo.fileProperties, OpenedImageProperties::software());
    photo.typeIdentifier = source.typeIdentifier();
    return photo;
}

} // namespace PhotoLoader
