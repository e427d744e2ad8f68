// TLImageUtils: properties are read as ImageSource writes them; pictures are turned and scaled
// with QPainter on 8-bit copies.
#include "app/imageinfo/TLImageUtils.h"

#include "platform/image/ImageProperties.h"

#include <QFileInfo>
#include <QLocale>
#include <QPainter>

#include <cmath>

namespace {

// Accepts any value that converts to an integer from 1 to 8. A missing key gives an invalid
// variant, which fails the conversion check.
bool isOrientation(const QVariant& value)
{
    bool isNumber = false;
    // isNumber stays false for an invalid variant or a string that is not a number, so such values
    // fall through to the next source.
    const int orientation = value.toInt(&isNumber);
    return isNumber && orientation >= 1 && orientation <= 8;
}

// Rounds away the tiny errors of sines and cosines before taking a ceiling.
int coveringPixels(double extent)
{
    // Subtracting 1e-6 keeps an extent such as 50.0000000001 at 50 pixels instead of 51. The lower
    // bound makes a zero or tiny extent still give one pixel.
    return std::max(1, int(std::ceil(extent - 1e-6)));
}

QImage eightBitImage(const Picture& image)
{
    // Converts to 8 bits first, then to premultiplied RGBA8888. That is the canvas format of
    // newRotatedCGImageByAngle, and the input newResizedImageFromImage scales.
    return image.convertedToDepth(8).toQImage().convertToFormat(
        QImage::Format_RGBA8888_Premultiplied);
}

} // namespace

int TLImageUtils::imageOrientationFromMetadata(const QVariantMap& metadata)
{
    // The top-level key wins whenever it holds 1 to 8. The "{TIFF}" group is only consulted when
    // it is absent or out of range.
    const QVariant top = metadata.value(ImageProperties::orientationKey);
    if (isOrientation(top))
        return top.toInt();
    // A missing group converts to an empty map, so the lookup yields an invalid variant and the
    // result is 1.
    const QVariant tiff =
        metadata.value(ImageProperties::tiffGroup).toMap().value(ImageProperties::orientationKey);
    return isOrientation(tiff) ? tiff.toInt() : 1;
}

geo::Size TLImageUtils::imageSizeFromMetadata(const QVariantMap& metadata)
{
    // Missing keys convert to 0.0, so empty properties give a 0 x 0 size.
    return {metadata.value(ImageProperties::pixelWidthKey).toDouble(),
            metadata.value(ImageProperties::pixelHeightKey).toDouble()};
}

geo::Size TLImageUtils::imageSizeConsideringOrientationFromMetadata(const QVariantMap& metadata)
{
    const geo::Size size = imageSizeFromMetadata(metadata);
    // Orientations 5 to 8 store the picture turned a quarter turn. For example, a stored 4000 x
    // 3000 with orientation 6 reports 3000 x 4000.
    return imageOrientationFromMetadata(metadata) > 4 ? geo::Size{size.height, size.width} : size;
}

geo::Size TLImageUtils::imageSizeConsideringOrientationAtPath(const QString& path)
{
    // An unreadable or missing file becomes an empty map: size 0 x 0, orientation 1, nothing
    // exchanged.
    return imageSizeConsideringOrientationFromMetadata(
        metadataDictionaryFromPath(path).value_or(QVariantMap()));
}

int TLImageUtils::dephtFromMetadata(const QVariantMap& metadata)
{
    // Returns 0 when the key is absent or not numeric.
    return metadata.value(ImageProperties::depthKey).toInt();
}

QTransform TLImageUtils::imageOrientationTransformForMetadata(const QVariantMap& metadata)
{
    // w and h are the stored size. For orientations 5 to 8 the result maps into a space h wide and
    // w tall.
    const geo::Size size = imageSizeFromMetadata(metadata);
    const double w = size.width, h = size.height;
    // x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy, both y-up.
    switch (imageOrientationFromMetadata(metadata)) {
    case 2:
        return {-1, 0, 0, 1, w, 0};
    case 3:
        return {-1, 0, 0, -1, w, h};
    case 4:
        return {1, 0, 0, -1, 0, h};
    case 5:
        return {0, -1, -1, 0, h, w};
    // Trace for orientation 6 (m11 = 0, m12 = -1, m21 = 1, m22 = 0, dy = w): x' = y and y' = w -
    // x. So stored (0, 0) lands at (0, w) and stored (w, 0) at (0, 0), a clockwise quarter turn in
    // y-up space.
    case 6:
        return {0, -1, 1, 0, 0, w};
    case 7:
        return {0, 1, 1, 0, 0, 0};
    case 8:
        return {0, 1, -1, 0, h, 0};
    // Orientation 1, and anything isOrientation rejected, gives the identity.
    default:
        return {};
    }
}

int TLImageUtils::rotationAngleForMetadata(const QVariantMap& metadata)
{
    const QTransform transform = imageOrientationTransformForMetadata(metadata);
    // atan2 of the first column gives the direction of the transformed x axis. Orientation 6 has
    // m12 = -1 and m11 = 0, giving -90 (clockwise); orientation 8 gives 90.
    return int(std::lround(std::atan2(transform.m12(), transform.m11()) * 180.0 / M_PI));
}

Picture TLImageUtils::newNormalizedImageFromImage(const Picture& image, const QVariantMap& metadata)
{
    const int angle = rotationAngleForMetadata(metadata);
    // Angle 0, as for orientation 1, returns the same picture without redrawing it.
    return angle == 0 ? image : newRotatedCGImageByAngle(image, angle);
}

Picture TLImageUtils::newRotatedCGImageByAngle(const Picture& image, double degrees)
{
    if (image.isNull())
        return {};
    const double radians = degrees * M_PI / 180.0;
    // Absolute values let one bounding-box formula serve every quadrant. For example, 100 x 50 at
    // 45 degrees needs 106.07 in both directions, so the box is 107 x 107.
    const double cosine = std::abs(std::cos(radians)), sine = std::abs(std::sin(radians));
    const QSize box(coveringPixels(image.width() * cosine + image.height() * sine),
                    coveringPixels(image.width() * sine + image.height() * cosine));
    QImage rotated(box, QImage::Format_RGBA8888_Premultiplied);
    // Areas of the box the turned picture does not cover stay transparent.
    rotated.fill(Qt::transparent);
    QPainter painter(&rotated);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Moving the origin to the box centre and drawing the picture centred on it turns the picture
    // about its own centre, which lands at the box centre.
    painter.translate(box.width() / 2.0, box.height() / 2.0);
    // Counter-clockwise on screen is a negative angle in Qt's y-down space.
    painter.rotate(-degrees);
    painter.drawImage(QPointF(-image.width() / 2.0, -image.height() / 2.0), eightBitImage(image));
    // Painting must end before the canvas is read into the result.
    painter.end();
    return Picture::fromQImage(rotated, 8);
}

QVariantMap TLImageUtils::getMetadataFromSource(const ImageSource& source)
{
    return source.properties();
}

std::optional<QVariantMap> TLImageUtils::metadataDictionaryFromPath(const QString& path)
{
    // Missing paths and directories return nothing without constructing an ImageSource.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    const ImageSource source(path);
    if (!source.isValid())
        return std::nullopt;
    return source.properties();
}

ImageSource TLImageUtils::newCGImageSourceFromPath(const QString& path)
{
    return ImageSource(path);
}

Picture TLImageUtils::newCGImageFromImageSource(const ImageSource& source)
{
    return source.isValid() ? source.createImage() : Picture();
}

Picture TLImageUtils::newCGImageFromPath(const QString& path)
{
    return QFileInfo(path).isFile() ? newCGImageFromImageSource(ImageSource(path)) : Picture();
}

Picture TLImageUtils::newCGImageThumbnailFromImageSource(const ImageSource& source,
                                                         int maxPixelSize)
{
    // A size of zero or below gives a null picture without asking the source.
    return source.isValid() && maxPixelSize > 0 ? source.createThumbnail(maxPixelSize) : Picture();
}

Picture TLImageUtils::newCGImageThumbnailFromPath(const QString& path, int maxPixelSize)
{
    return QFileInfo(path).isFile()
               ? newCGImageThumbnailFromImageSource(ImageSource(path), maxPixelSize)
               : Picture();
}

Picture TLImageUtils::newResizedImageFromImage(const Picture& image, double maxSide)
{
    if (image.isNull() || maxSide < 1)
        return {};
    // The scale comes from the longer side. For example, 4000 x 3000 with maxSide 1000 gives 0.25,
    // so 1000 x 750; 100 x 50 with maxSide 400 gives 400 x 200.
    const double scale = maxSide / std::max(image.width(), image.height());
    // Each side is rounded on its own. The lower bound keeps a very thin side, such as 4000 x 1
    // scaled by 0.25, at one pixel.
    const QSize size(std::max(1, int(std::lround(image.width() * scale))),
                     std::max(1, int(std::lround(image.height() * scale))));
    const QImage scaled =
        eightBitImage(image).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return Picture::fromQImage(scaled, 8);
}

Picture TLImageUtils::imageFromPath(const QString& path)
{
    return newCGImageFromPath(path);
}

double TLImageUtils::round(unsigned numbersAfterPoint, double value)
{
    const double factor = std::pow(10.0, numbersAfterPoint);
    // Adds half and truncates. For example, round(2, 3.14159) computes 314.159 + 0.5 = 314.659,
    // truncates to 314, and gives 3.14.
    return std::trunc(value * factor + 0.5) / factor;
}

QString TLImageUtils::stringFromByteCount(qint64 bytes)
{
    // SI units (base 1000) with one decimal place, in the current locale's number format.
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

QString TLImageUtils::stringFromByteCountInWholeUnits(qint64 bytes)
{
    // Each row gives the largest count shown in that unit and the divisor used for it.
    const struct {
        qint64 upTo;
        qint64 divisor;
        const char* unit;
    } units[] = {
        {999, 1, "Bytes"},
        {999'999, 1'000, "KB"},
        {999'999'999, 1'000'000, "MB"},
        {999'999'999'999, 1'000'000'000, "GB"},
    };
    // The first row whose limit is not below bytes is chosen. For example, 1,500,000 passes the
    // Bytes and KB rows and matches MB, giving "1 MB". Negative counts match the first row.
    for (const auto& unit : units)
        if (bytes <= unit.upTo)
            return QStringLiteral("%1 %2").arg(bytes / unit.divisor).arg(QLatin1String(unit.unit));
    // Counts above 999,999,999,999 are divided by 10^12 with no upper unit.
    return QStringLiteral("%1 TB").arg(bytes / 1'000'000'000'000);
}
