// MediaThumbnails: each road answers a null image when it cannot serve, and the next is tried.
#include "export/MediaThumbnails.h"

#include "export/ExifThumbnail.h"
#include "platform/image/ImageSource.h"

#include <QImageReader>
#include <QTransform>

namespace {

// Returns the image untouched when it is null or already fits; otherwise the longer side becomes
// maxPixelSize, so 4000×3000 fitted to 160 gives 160×120.
QImage fitted(const QImage& image, int maxPixelSize)
{
    if (image.isNull() || std::max(image.width(), image.height()) <= maxPixelSize)
        return image;
    return image.scaled(maxPixelSize, maxPixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage fromExifPreview(const QString& path, int maxPixelSize)
{
    const auto preview = ExifThumbnail::read(path);
    if (!preview)
        return {};
    const QImage image = QImage::fromData(preview->jpeg, "JPEG");
    // A preview smaller than asked is refused rather than enlarged: a 160×120 preview serves a
    // request of 160 but not one of 320.
    if (image.isNull() || std::max(image.width(), image.height()) < maxPixelSize)
        return {};
    // The preview is turned upright with the orientation recorded beside it, then fitted.
    return fitted(MediaThumbnails::upright(image, preview->orientation), maxPixelSize);
}

QImage fromScaledDecoding(const QString& path, int maxPixelSize)
{
    QImageReader reader(path);
    // The reader applies the file's stored orientation itself.
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    // An invalid size means the reader cannot read this file, so null is answered and the next
    // road is tried.
    if (!stored.isValid())
        return {};
    // The size before the orientation is applied; the reader turns the picture afterwards.
    if (std::max(stored.width(), stored.height()) > maxPixelSize)
        reader.setScaledSize(stored.scaled(maxPixelSize, maxPixelSize, Qt::KeepAspectRatio));
    // fitted() bounds the result whatever size the reader actually returned.
    return fitted(reader.read(), maxPixelSize);
}

QImage fromPictureReader(const QString& path, int maxPixelSize)
{
    const ImageSource source(path);
    // An invalid source answers null, which thumbnailForFile then returns as it is.
    if (!source.isValid())
        return {};
    // Converted to the premultiplied ARGB format, the same one the list model's blank tile uses.
    return source.createThumbnail(maxPixelSize)
        .toQImage()
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

// The roads are tried in turn until one gives a non-null image; a JPEG whose preview is 160
// pixels, asked at 320, falls through to the scaled decoding.
QImage MediaThumbnails::thumbnailForFile(const QString& path, int maxPixelSize)
{
    QImage thumbnail = fromExifPreview(path, maxPixelSize);
    if (thumbnail.isNull())
        thumbnail = fromScaledDecoding(path, maxPixelSize);
    if (thumbnail.isNull())
        thumbnail = fromPictureReader(path, maxPixelSize);
    return thumbnail;
}

QImage MediaThumbnails::upright(const QImage& image, int orientation)
{
    // Orientations 5 to 8 turn a quarter; 2, 4, 5 and 7 mirror first.
    const bool mirrorFirst =
        orientation == 2 || orientation == 4 || orientation == 5 || orientation == 7;
    // mirrored(horizontal, vertical): orientation 4 flips top to bottom, while 2, 5 and 7 flip
    // left to right.
    QImage result = mirrorFirst ? image.mirrored(orientation != 4, orientation == 4) : image;
    int degrees = 0;
    // Traced: 6 only rotates by 90; 7 mirrors, then rotates by 90; 5 mirrors, then rotates by 270.
    switch (orientation) {
    case 3:
        degrees = 180;
        break;
    case 5:
    case 8:
        degrees = 270;
        break;
    case 6:
    case 7:
        degrees = 90;
        break;
    default:
        break;
    }
    // Orientation 1 and values outside 2 to 8 give no mirror and 0 degrees, so the image comes
    // back unchanged.
    return degrees == 0 ? result : result.transformed(QTransform().rotate(degrees));
}
