// DictionaryExif: one reader per group, one table per enumerated tag.
#include "app/imageinfo/DictionaryExif.h"

#include "export/ExifValueText.h"
#include "platform/foundation/Localisation.h"
#include "platform/image/ImageProperties.h"

#include <QLocale>

#include <cmath>

namespace DictionaryExif {

namespace {

// The default resolution, dots per inch.
constexpr double kDefaultDpi = 72.0;
// Focal lengths longer than this many characters are cut.
constexpr int kFocalLengthLength = 6;

QVariant exifValue(const QVariantMap& properties, const QString& key)
{
    // A missing group becomes an empty map, so a missing group and a missing key both give an
    // invalid QVariant.
    return properties.value(ImageProperties::exifGroup).toMap().value(key);
}

QVariant tiffValue(const QVariantMap& properties, const QString& key)
{
    return properties.value(ImageProperties::tiffGroup).toMap().value(key);
}

QString textOf(const QVariant& value)
{
    // An invalid value gives the null string, which keeps the rule that a missing tag reads as
    // null.
    return value.isValid() ? ExifValueText::text(value) : QString();
}

QString dpiString(const QVariantMap& properties, const QString& key)
{
    // A missing key converts to 0 and so shows the default: no value gives "72.0", and 300 gives
    // "300.0".
    const double dpi = properties.value(key).toDouble();
    return QString::asprintf("%.1f", dpi == 0 ? kDefaultDpi : dpi);
}

// The localised name of an enumerated value; null for a value not in the list (or missing).
QString nameOf(const QVariant& value, std::initializer_list<const char*> names)
{
    bool isNumber = false;
    const qlonglong index = value.toLongLong(&isNumber);
    // A value that does not convert to a number or falls outside the list is null: ExposureMode 2
    // gives "Auto bracket", and 3 gives null.
    if (!value.isValid() || !isNumber || index < 0 || index >= qlonglong(names.size()))
        return {};
    return tr_key(*(names.begin() + index));
}

QDateTime parsedExifDate(const QVariant& value)
{
    // Surrounding spaces are trimmed; a text that does not match the format, or a missing value,
    // parses to an invalid date.
    return QDateTime::fromString(value.toString().trimmed(), kExifDateFormat);
}

} // namespace

std::optional<QDateTime> creationDate(const QVariantMap& properties)
{
    for (const QVariant& value :
         {exifValue(properties, "DateTimeDigitized"), tiffValue(properties, "DateTime")}) {
        const QDateTime time = parsedExifDate(value);
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

QString mediumDateTimeString(const QDateTime& time)
{
    // A default-built locale follows the application's default locale; the time uses a fixed
    // 24-hour pattern rather than the locale's.
    const QLocale locale;
    return locale.toString(time.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(time.time(), QStringLiteral("HH:mm:ss"));
}

QString dateString(const QVariantMap& properties)
{
    const std::optional<QDateTime> time = creationDate(properties);
    return time ? mediumDateTimeString(*time) : QString();
}

QString dpiWidthString(const QVariantMap& properties)
{
    return dpiString(properties, ImageProperties::dpiWidthKey);
}

QString dpiHeightString(const QVariantMap& properties)
{
    return dpiString(properties, ImageProperties::dpiHeightKey);
}

QString exposureTimeString(const QVariantMap& properties)
{
    const double seconds = exifValue(properties, "ExposureTime").toDouble();
    // Zero, negative, NaN and infinite times count as missing.
    if (seconds <= 0 || !std::isfinite(seconds))
        return {};
    if (seconds >= 1)
        return QString::asprintf("%.0f ", seconds) + tr_key("sec");
    // The denominator is the rounded reciprocal: 0.004 s gives "1/250 sec", and 0.8 s gives
    // round(1.25) = 1, so "1/1 sec".
    return QString::asprintf("1/%.0f ", std::round(1 / seconds)) + tr_key("sec");
}

QString ISO(const QVariantMap& properties)
{
    const QVariant ratings = exifValue(properties, "ISOSpeedRatings");
    // A list of ratings shows its first entry; an empty list gives null.
    if (ratings.typeId() == QMetaType::QVariantList)
        return ratings.toList().isEmpty() ? QString() : textOf(ratings.toList().first());
    return textOf(ratings);
}

QString aperture(const QVariantMap& properties)
{
    return textOf(exifValue(properties, "ApertureValue"));
}

QString focalLength(const QVariantMap& properties)
{
    return textOf(exifValue(properties, "FocalLength"));
}

QString focalLengthTrimmed(const QVariantMap& properties)
{
    QString length = focalLength(properties);
    // A short text, or one without a point, is returned whole, so a long integer is never cut.
    if (length.size() <= kFocalLengthLength || !length.contains(QLatin1Char('.')))
        return length;
    // "123.456789" is cut to "123.45"; "12.300001" is cut to "12.300", then loses its zeros to
    // give "12.3".
    length.truncate(kFocalLengthLength);
    while (length.endsWith(QLatin1Char('0')))
        length.chop(1);
    if (length.endsWith(QLatin1Char('.')))
        length.chop(1);
    return length;
}

QString flashFiredString(const QVariantMap& properties)
{
    const QVariant flash = exifValue(properties, "Flash");
    if (!flash.isValid())
        return {};
    // Any valid value is shown, so a flash value of 0 reads "No"; the higher bits are ignored.
    return tr_key((flash.toLongLong() & 1) ? "Yes" : "No");
}

QString exposureModeString(const QVariantMap& properties)
{
    return nameOf(exifValue(properties, "ExposureMode"),
                  {"Auto exposure", "Manual exposure", "Auto bracket"});
}

QString exposureProgramString(const QVariantMap& properties)
{
    return nameOf(exifValue(properties, "ExposureProgram"),
                  {"Not defined", "Manual", "Normal program", "Aperture priority",
                   "Shutter priority", "Creative program", "Action program", "Portrait mode",
                   "Landscape mode"});
}

QString meteringModeString(const QVariantMap& properties)
{
    const QVariant mode = exifValue(properties, "MeteringMode");
    // A missing value stays null here, while a present value outside the seven names, such as 255,
    // shows "Other".
    if (!mode.isValid())
        return {};
    const QString name = nameOf(mode, {"Unknown", "Average", "CenterWeightedAverage", "Spot",
                                       "MultiSpot", "Pattern", "Partial"});
    return name.isNull() ? tr_key("Other") : name;
}

QString cameraMaker(const QVariantMap& properties)
{
    return textOf(tiffValue(properties, "Make"));
}

QString cameraModel(const QVariantMap& properties)
{
    return textOf(tiffValue(properties, "Model"));
}

QString colorModel(const QVariantMap& properties)
{
    // The colour model and profile name are top-level keys of the dictionary, not inside a group.
    return textOf(properties.value(ImageProperties::colorModelKey));
}

QString profileName(const QVariantMap& properties)
{
    return textOf(properties.value(ImageProperties::profileNameKey));
}

} // namespace DictionaryExif
