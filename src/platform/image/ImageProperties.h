// The "image properties" dictionary: a file's metadata as a QVariantMap in the layout the rest
// of the system expects, with the groups "{Exif}", "{TIFF}", "{GPS}" and "{IPTC}" holding the
// tags under their usual names ("ExposureTime", "Model", "Latitude", "Keywords", ...) and facts
// about the picture at the top level ("PixelWidth", "Orientation", "DPIWidth", "Depth", ...).
//
// Numbers are ints or doubles (rationals become doubles), text is QString, and tags of several
// values are QVariantLists. GPS positions are decimal degrees with their "N"/"S", "E"/"W"
// references kept apart, as the tags store them. Metadata is read and written through Exiv2.
#pragma once

#include <QSize>
#include <QString>
#include <QVariantMap>

namespace ImageProperties {

// Groups.
inline const QString exifGroup = QStringLiteral("{Exif}");
inline const QString tiffGroup = QStringLiteral("{TIFF}");
inline const QString gpsGroup = QStringLiteral("{GPS}");
inline const QString iptcGroup = QStringLiteral("{IPTC}");

// Top-level keys.
inline const QString orientationKey = QStringLiteral("Orientation"); // EXIF 1-8
inline const QString pixelWidthKey = QStringLiteral("PixelWidth");
inline const QString pixelHeightKey = QStringLiteral("PixelHeight");
inline const QString dpiWidthKey = QStringLiteral("DPIWidth");
inline const QString dpiHeightKey = QStringLiteral("DPIHeight");
inline const QString depthKey = QStringLiteral("Depth"); // bits per component
inline const QString isFloatKey = QStringLiteral("IsFloat");
inline const QString hasAlphaKey = QStringLiteral("HasAlpha");
inline const QString colorModelKey = QStringLiteral("ColorModel"); // "RGB" or "Gray"
inline const QString profileNameKey = QStringLiteral("ProfileName");

// Keys inside "{TIFF}".
inline const QString softwareKey = QStringLiteral("Software");
inline const QString compressionKey = QStringLiteral("Compression"); // TIFF compression code

// Options read by image destinations (top level).
inline const QString lossyCompressionQualityKey = QStringLiteral("LossyCompressionQuality");

// TIFF compression codes a destination writes.
enum TiffCompression {
    compressionNone = 1,
    compressionLZW = 5,
    compressionDeflate = 8,
    compressionPackBits = 32773
};

// The file's EXIF, IPTC and orientation as a dictionary. A file without metadata, or of a type
// Exiv2 does not read, gives an empty dictionary; errorString is set only when the file cannot
// be read at all.
QVariantMap readFromFile(const QString& path, QString* errorString = nullptr);

// Writes the dictionary's groups (and orientation) into an existing image file, replacing the
// tags it names and keeping the file's colour profile; a file written without one (JPEG 2000)
// gets iccProfile. The EXIF pixel dimensions are set to pixelSize. False with a message when
// Exiv2 fails.
bool writeToFile(const QString& path, const QVariantMap& properties, QSize pixelSize,
                 const QByteArray& iccProfile = {}, QString* errorString = nullptr);

// Whether writeToFile stores metadata in files of that type.
bool typeHoldsMetadata(const QString& typeIdentifier);

} // namespace ImageProperties
