#pragma once
// Small picture services on image properties dictionaries, files and pictures: orientation and
// size from the properties, the transform that draws a stored picture upright, rotating and
// resizing pictures, thumbnails, and byte counts as text.
//
// Pictures read through ImageSource come upright already; the orientation helpers are for
// pictures as stored. Thumbnails are always made from the picture itself, upright (embedded
// thumbnails are not read). Nothing here is called by the rest of the system yet.
#include "platform/image/ImageSource.h"
#include "platform/image/Picture.h"
#include "platform/ui/Geometry.h"

#include <QString>
#include <QTransform>
#include <QVariantMap>

#include <optional>

class TLImageUtils {
public:
    TLImageUtils() = delete;

    // Orientation 1-8: the top-level one when 1-8, else the one in "{TIFF}" when 1-8, else 1.
    static int imageOrientationFromMetadata(const QVariantMap& metadata);
    // The stored pixel size; zero for empty properties.
    static geo::Size imageSizeFromMetadata(const QVariantMap& metadata);
    // The same with width and height exchanged for orientations above 4.
    static geo::Size imageSizeConsideringOrientationFromMetadata(const QVariantMap& metadata);
    static geo::Size imageSizeConsideringOrientationAtPath(const QString& path);
    static int dephtFromMetadata(const QVariantMap& metadata);
    // The y-up transform that draws a stored picture of the properties' orientation upright, in
    // a space of the upright size.
    static QTransform imageOrientationTransformForMetadata(const QVariantMap& metadata);
    // The whole-degree rotation of that transform (counter-clockwise positive).
    static int rotationAngleForMetadata(const QVariantMap& metadata);

    // The stored picture turned by the rotation of its orientation (mirroring ignored); the
    // picture itself when there is none.
    static Picture newNormalizedImageFromImage(const Picture& image, const QVariantMap& metadata);
    // An 8-bit picture of the rotated picture's bounding box, the picture turned about its
    // centre by degrees (counter-clockwise positive), smoothly; null for a null picture.
    static Picture newRotatedCGImageByAngle(const Picture& image, double degrees);

    static QVariantMap getMetadataFromSource(const ImageSource& source);
    // Nothing when the file does not exist or cannot be opened as a picture.
    static std::optional<QVariantMap> metadataDictionaryFromPath(const QString& path);
    static ImageSource newCGImageSourceFromPath(const QString& path);
    // The picture, upright; null for a source that is not valid or cannot be decoded.
    static Picture newCGImageFromImageSource(const ImageSource& source);
    static Picture newCGImageFromPath(const QString& path);
    // A picture whose longer side is at most maxPixelSize (never enlarged), upright.
    static Picture newCGImageThumbnailFromImageSource(const ImageSource& source, int maxPixelSize);
    static Picture newCGImageThumbnailFromPath(const QString& path, int maxPixelSize);
    // An 8-bit picture scaled so that its longer side is maxSide (also enlarging), each side
    // rounded; null for a null picture or a side below 1.
    static Picture newResizedImageFromImage(const Picture& image, double maxSide);
    static Picture imageFromPath(const QString& path);

    // (integer part of value × 10^n + 0.5) / 10^n.
    static double round(unsigned numbersAfterPoint, double value);
    // The desktop's size text ("1.5 MB").
    static QString stringFromByteCount(qint64 bytes);
    // Whole decimal units by integer division: "999 Bytes", "1 KB", "2 MB", "3 GB", "4 TB".
    static QString stringFromByteCountInWholeUnits(qint64 bytes);
};
