// EXIF tags <-> dictionary groups. IFD0 tags go to "{TIFF}" (only the ones that describe the
// picture, not the file's layout pointers), the Exif IFD to "{Exif}", the GPS IFD to "{GPS}".
// Maker notes, thumbnails and binary blobs stay out of the dictionary: they are
// camera-specific, often large, and go stale once the picture is edited.
#include "platform/image/ExifConversion.h"

#include "platform/image/ImageProperties.h"
#include "platform/image/MetadataValues.h"

#include <QRegularExpression>

#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace ExifConversion {
namespace {

using Rename = std::pair<const char*, const char*>; // Exiv2 tag name, dictionary key

// IFD0 tags that belong in "{TIFF}".
const std::array kTiffTags = {"Compression",  "PhotometricInterpretation",
                              "DocumentName", "ImageDescription",
                              "Make",         "Model",
                              "Orientation",  "XResolution",
                              "YResolution",  "ResolutionUnit",
                              "Software",     "TransferFunction",
                              "DateTime",     "Artist",
                              "HostComputer", "Copyright",
                              "WhitePoint",   "PrimaryChromaticities",
                              "TileWidth",    "TileLength"};
// "{TIFF}" keys that describe the stored pixels; the writer decides those.
const std::array kLayoutTags = {"Compression", "PhotometricInterpretation", "TileWidth",
                                "TileLength"};

// Exiv2's tag name paired with the dictionary's spelling; renamed() searches these pairs in either
// direction.
const std::array kExifRenames = {Rename{"FocalLengthIn35mmFilm", "FocalLenIn35mmFilm"},
                                 Rename{"SubSecTime", "SubsecTime"},
                                 Rename{"SubSecTimeOriginal", "SubsecTimeOriginal"},
                                 Rename{"SubSecTimeDigitized", "SubsecTimeDigitized"},
                                 Rename{"FlashpixVersion", "FlashPixVersion"}};
// These pairs are checked before gpsKeyForTag strips the plain "GPS" prefix, so their dictionary
// keys keep or differ from that pattern as written here.
const std::array kGpsRenames = {Rename{"GPSVersionID", "GPSVersion"},
                                Rename{"GPSDifferential", "Differental"}};

// "{Exif}" keys whose value is a list even with one element.
// ("Lens" "Specification" is the tag of the lens's focal and aperture ranges.)
const std::array kExifListKeys = {"ISOSpeedRatings", "SubjectArea",
                                  "Lens"
                                  "Specification",
                                  "ComponentsConfiguration", "SubjectLocation"};
// Exif IFD tags that are not picture facts: camera-private data and the offset of another IFD.
const std::array kExifPointerTags = {"MakerNote", "InteroperabilityTag"};
// Version tags hold digit bytes in the file and a list in the dictionary, converted through
// MetadataValues.
const std::array kExifVersionKeys = {"ExifVersion", "FlashPixVersion"};
// These keys hold decimal degrees in the dictionary and degree/minute/second triples in the file.
const std::array kGpsDegreeKeys = {"Latitude", "Longitude", "DestLatitude", "DestLongitude"};
const QString kUserCommentKey = QStringLiteral("UserComment");
const QString kGpsTimeKey = QStringLiteral("TimeStamp");
const QString kGpsVersionKey = QStringLiteral("GPSVersion");

// Binary values longer than this are left out of the dictionary.
constexpr long kLargestBinaryValue = 256;

// A linear scan with QLatin1String comparisons, which avoids building a QString for each
// candidate.
template <std::size_t N> bool contains(const std::array<const char*, N>& names, const QString& name)
{
    for (const char* candidate : names)
        if (name == QLatin1String(candidate))
            return true;
    return false;
}

// toDictionary chooses the direction. A name with no pair comes back unchanged, so most tags keep
// the Exiv2 name in both directions.
template <std::size_t N>
QString renamed(const std::array<Rename, N>& renames, const QString& name, bool toDictionary)
{
    for (const Rename& rename : renames)
        if (name == QLatin1String(toDictionary ? rename.first : rename.second))
            return QString::fromLatin1(toDictionary ? rename.second : rename.first);
    return name;
}

// For example, "GPSLatitude" becomes "Latitude". "GPSVersionID" becomes "GPSVersion" through the
// table and is not stripped, because the key then differs from the tag. A tag without the prefix
// passes through unchanged.
QString gpsKeyForTag(const QString& tag)
{
    const QString key = renamed(kGpsRenames, tag, true);
    return key == tag && tag.startsWith(QLatin1String("GPS")) ? tag.mid(3) : key;
}

// The inverse of gpsKeyForTag: "Latitude" becomes "GPSLatitude" and "GPSVersion" becomes
// "GPSVersionID".
QString gpsTagForKey(const QString& key)
{
    const QString tag = renamed(kGpsRenames, key, false);
    return tag == key ? QStringLiteral("GPS") + key : tag;
}

// The four stored bytes of a version tag, as text.
std::string bytesOf(const Exiv2::Value& value)
{
    std::string bytes;
    // Each component's number becomes one char of the string.
    for (long i = 0; i < value.count(); ++i)
        bytes += char(value.toLong(i));
    return bytes;
}

QString timeFromTriple(const Exiv2::Value& value)
{
    const double hours = MetadataValues::decimalFromTriple(value);
    // Traced with hours × 3600 = 50707.5: wholeSeconds is 50707, seconds is 0.5 + 50707 % 60 =
    // 7.5, hours print as 14 and minutes as 50707 / 60 % 60 = 5, so the result is "14:05:07.50".
    const int wholeSeconds = int(std::floor(hours * 3600));
    const double seconds = hours * 3600 - wholeSeconds + wholeSeconds % 60;
    const QString time = QStringLiteral("%1:%2:")
                             .arg(wholeSeconds / 3600, 2, 10, QChar(u'0'))
                             .arg(wholeSeconds / 60 % 60, 2, 10, QChar(u'0'));
    // Whole seconds print as two digits, such as "07". Otherwise the field is five wide with two
    // decimals, so 7.5 prints as "07.50".
    if (seconds == std::floor(seconds))
        return time + QStringLiteral("%1").arg(int(seconds), 2, 10, QChar(u'0'));
    return time + QStringLiteral("%1").arg(seconds, 5, 'f', 2, QChar(u'0'));
}

std::optional<std::string> tripleFromTime(const QString& time)
{
    // The pattern is h:m:s with an optional fraction on the seconds. It is static, so it is
    // compiled once.
    static const QRegularExpression pattern(QStringLiteral("^(\\d+):(\\d+):(\\d+(?:\\.\\d+)?)$"));
    const QRegularExpressionMatch match = pattern.match(time.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    // The seconds are rounded to hundredths, while hours and minutes keep their text. For example,
    // "14:05:07.5" gives "14/1 05/1 750/100".
    const long long hundredths = std::llround(match.captured(3).toDouble() * 100);
    return match.captured(1).toStdString() + "/1 " + match.captured(2).toStdString() + "/1 " +
           std::to_string(hundredths) + "/100";
}

// Space-separated integers: [2, 2, 0, 0] gives "2 2 0 0".
std::string byteList(const QVariantList& list)
{
    std::string text;
    for (const QVariant& item : list)
        text += (text.empty() ? "" : " ") + std::to_string(item.toInt());
    return text;
}

// A version list as the text of its four stored digit bytes ("48 50 50 49" for 2.2.1).
std::string versionBytes(const QVariantList& version)
{
    QVariantList bytes;
    for (const char digit : MetadataValues::digitsFromVersion(version))
        bytes << int(digit);
    return byteList(bytes);
}

// Only undefined-typed values with more than 256 components are dropped; other types are kept at
// any length.
bool isLargeBinary(const Exiv2::Value& value)
{
    return value.typeId() == Exiv2::undefined && value.count() > kLargestBinaryValue;
}

void readTiffTag(const QString& tag, const Exiv2::Value& value, QVariantMap& group)
{
    // IFD0 tags outside kTiffTags, such as offsets and strip layout, never reach the dictionary.
    if (contains(kTiffTags, tag))
        group.insert(tag, MetadataValues::toVariant(value));
}

void readExifTag(const QString& tag, const Exiv2::Value& value, QVariantMap& group)
{
    if (contains(kExifPointerTags, tag) || isLargeBinary(value))
        return;
    // The tag is renamed before the list checks, because those use the dictionary spelling. For
    // example, "FlashpixVersion" becomes "FlashPixVersion", which then matches kExifVersionKeys.
    const QString key = renamed(kExifRenames, tag, true);
    if (contains(kExifVersionKeys, key))
        group.insert(key, MetadataValues::versionFromDigits(bytesOf(value)));
    else if (contains(kExifListKeys, key))
        group.insert(key, MetadataValues::toVariant(value, MetadataValues::Shape::alwaysList));
    else
        group.insert(key, MetadataValues::toVariant(value));
}

void readGpsTag(const QString& tag, const Exiv2::Value& value, QVariantMap& group)
{
    if (isLargeBinary(value))
        return;
    const QString key = gpsKeyForTag(tag);
    // Degree keys become one decimal number and the time a text "hh:mm:ss". The version is always
    // a list, even with one element.
    if (contains(kGpsDegreeKeys, key))
        group.insert(key, MetadataValues::decimalFromTriple(value));
    else if (key == kGpsTimeKey)
        group.insert(key, timeFromTriple(value));
    else if (key == kGpsVersionKey)
        group.insert(key, MetadataValues::toVariant(value, MetadataValues::Shape::alwaysList));
    else
        group.insert(key, MetadataValues::toVariant(value));
}

// Sets one tag from its dictionary value; a tag Exiv2 does not know, or a value that does not
// fit the tag's type, is skipped.
void setTag(Exiv2::ExifData& exif, const std::string& keyName, const QVariant& variant)
{
    // Exiv2 throws for key names it does not know. Catching here skips that one tag without
    // stopping the rest of the write.
    try {
        const Exiv2::ExifKey key(keyName);
        const Exiv2::TypeId type = key.defaultTypeId();
        if (type == Exiv2::invalidTypeId)
            return;
        // exif[keyName] adds a datum, so it is indexed only after a value was built; a variant
        // that does not fit the type leaves no empty tag behind.
        const std::unique_ptr<Exiv2::Value> value = MetadataValues::fromVariant(variant, type);
        if (value)
            exif[keyName].setValue(value.get());
    } catch (const Exiv2::AnyError&) {
    }
}

// Sets one tag from Exiv2's own text form of its value.
void setTagText(Exiv2::ExifData& exif, const std::string& keyName, const std::string& text)
{
    try {
        const Exiv2::ExifKey key(keyName);
        Exiv2::Value::AutoPtr value = Exiv2::Value::create(key.defaultTypeId());
        // read() returns 0 on success; any other result leaves the tag unset.
        if (value->read(text) == 0)
            exif[keyName].setValue(value.get());
    } catch (const Exiv2::AnyError&) {
    }
}

void writeTiffGroup(const QVariantMap& group, Exiv2::ExifData& exif)
{
    for (auto it = group.begin(); it != group.end(); ++it)
        if (contains(kTiffTags, it.key()) && !contains(kLayoutTags, it.key()))
            setTag(exif, "Exif.Image." + it.key().toStdString(), it.value());
}

void writeExifGroup(const QVariantMap& group, QSize pixelSize, Exiv2::ExifData& exif)
{
    for (auto it = group.begin(); it != group.end(); ++it) {
        // Dictionary keys are turned back into Exiv2 spelling, such as "FlashPixVersion" into
        // "Exif.Photo.FlashpixVersion".
        const std::string keyName =
            "Exif.Photo." + renamed(kExifRenames, it.key(), false).toStdString();
        // The chain tests the dictionary key. Version lists are written as their digit bytes,
        // UserComment goes through commentValue, and pointer keys are never written.
        if (contains(kExifVersionKeys, it.key()))
            setTagText(exif, keyName, versionBytes(it.value().toList()));
        else if (it.key() == kUserCommentKey)
            exif[keyName].setValue(MetadataValues::commentValue(it.value().toString()).get());
        else if (!contains(kExifPointerTags, it.key()))
            setTag(exif, keyName, it.value());
    }
    // Written after the loop, so they replace any dimensions the dictionary carried. An invalid
    // size, such as a default QSize, leaves the dictionary's values in place.
    if (pixelSize.isValid()) {
        setTag(exif, "Exif.Photo.PixelXDimension", pixelSize.width());
        setTag(exif, "Exif.Photo.PixelYDimension", pixelSize.height());
    }
}

void writeGpsGroup(const QVariantMap& group, Exiv2::ExifData& exif)
{
    for (auto it = group.begin(); it != group.end(); ++it) {
        const std::string keyName = "Exif.GPSInfo." + gpsTagForKey(it.key()).toStdString();
        if (contains(kGpsDegreeKeys, it.key())) {
            // Decimal degrees become Exiv2's triple text.
            setTagText(exif, keyName, MetadataValues::tripleFromDecimal(it.value().toDouble()));
        } else if (it.key() == kGpsTimeKey) {
            // A time that does not match h:m:s is skipped.
            if (const auto triple = tripleFromTime(it.value().toString()))
                setTagText(exif, keyName, *triple);
        } else if (it.key() == kGpsVersionKey) {
            // The version list is written as its bytes, so [2, 2, 0, 0] becomes "2 2 0 0".
            setTagText(exif, keyName, byteList(it.value().toList()));
        } else {
            setTag(exif, keyName, it.value());
        }
    }
}

} // namespace

void read(const Exiv2::ExifData& exif, QVariantMap& properties)
{
    QVariantMap tiff, exifGroup, gps;
    for (const Exiv2::Exifdatum& datum : exif) {
        const QString group = QString::fromStdString(datum.groupName());
        const QString tag = QString::fromStdString(datum.tagName());
        // Exiv2 names unknown tags by their hex number. Those are skipped, so only named tags
        // reach the dictionary.
        if (tag.startsWith(QLatin1String("0x")))
            continue; // a tag Exiv2 has no name for
        // Tags of any other group are ignored.
        if (group == QLatin1String("Image"))
            readTiffTag(tag, datum.value(), tiff);
        else if (group == QLatin1String("Photo"))
            readExifTag(tag, datum.value(), exifGroup);
        else if (group == QLatin1String("GPSInfo"))
            readGpsTag(tag, datum.value(), gps);
    }
    // Groups are added only when they have entries, so an absent group means the file had no such
    // tags.
    if (!tiff.isEmpty())
        properties.insert(ImageProperties::tiffGroup, tiff);
    if (!exifGroup.isEmpty())
        properties.insert(ImageProperties::exifGroup, exifGroup);
    if (!gps.isEmpty())
        properties.insert(ImageProperties::gpsGroup, gps);
    // Orientation is copied to the top level as well as kept in "{TIFF}".
    if (tiff.contains(ImageProperties::orientationKey))
        properties.insert(ImageProperties::orientationKey,
                          tiff.value(ImageProperties::orientationKey));
}

void write(const QVariantMap& properties, QSize pixelSize, Exiv2::ExifData& exif)
{
    // A missing group converts to an empty map, so nothing is written for it.
    writeTiffGroup(properties.value(ImageProperties::tiffGroup).toMap(), exif);
    // This check is needed because writeExifGroup also sets the pixel dimensions; without an
    // "{Exif}" group, those stay untouched.
    if (properties.contains(ImageProperties::exifGroup))
        writeExifGroup(properties.value(ImageProperties::exifGroup).toMap(), pixelSize, exif);
    writeGpsGroup(properties.value(ImageProperties::gpsGroup).toMap(), exif);
    // Set after the TIFF group, so the top-level orientation wins over "{TIFF}"'s Orientation when
    // the two differ.
    if (properties.contains(ImageProperties::orientationKey))
        setTag(exif, "Exif.Image.Orientation", properties.value(ImageProperties::orientationKey));
}

} // namespace ExifConversion
