#pragma once
// Short display texts from an image properties dictionary (ImageSource's layout: "{Exif}" and
// "{TIFF}" groups, plain facts at the top level): when the photo was taken, its resolution,
// exposure, ISO, focal length, flash, exposure mode and program, metering, camera and colour.
// A text that has no value in the dictionary is the null string. Words are localised.
#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace DictionaryExif {

// The format of EXIF dates, "2020:01:02 03:04:05".
inline const QString kExifDateFormat = QStringLiteral("yyyy:MM:dd HH:mm:ss");

// When the photo was taken: the EXIF digitised time, else (when missing or unreadable) the TIFF
// time.
std::optional<QDateTime> creationDate(const QVariantMap& properties);
QString dateString(const QVariantMap& properties);
// A date and time in the interface's medium form (the locale's short date, time with seconds).
QString mediumDateTimeString(const QDateTime& time);

// "%.1f" of the resolution; 72 when it is missing or 0.
QString dpiWidthString(const QVariantMap& properties);
QString dpiHeightString(const QVariantMap& properties);

// "1/250 sec" below a second, "2 sec" from one second on.
QString exposureTimeString(const QVariantMap& properties);
QString ISO(const QVariantMap& properties);
QString aperture(const QVariantMap& properties);
QString focalLength(const QVariantMap& properties);
// The focal length cut to 6 characters when longer and fractional, without trailing zeros
// and point: "35.00000001" gives "35", "4.5" stays.
QString focalLengthTrimmed(const QVariantMap& properties);

// "Yes" when the flash fired (the lowest bit of the flash tag), else "No".
QString flashFiredString(const QVariantMap& properties);
QString exposureModeString(const QVariantMap& properties);
QString exposureProgramString(const QVariantMap& properties);
QString meteringModeString(const QVariantMap& properties);

QString cameraMaker(const QVariantMap& properties);
QString cameraModel(const QVariantMap& properties);
QString colorModel(const QVariantMap& properties);
QString profileName(const QVariantMap& properties);

} // namespace DictionaryExif
