#pragma once
// More for the byte scanner: comments in C and C++ style, and where the scanner stands, as the line
// count and the four position keys its errors carry:
//   "line"      the line-feed and carriage-return bytes before the position (CR LF counts twice),
//   "character" the distance from the byte just before the last line break to the position, or the
//               location when there is no line break before it,
//   "location"  the byte offset,
//   "snippet"   up to 20 bytes before and 20 after the position, as "before!HERE>!after".
// Comment scanning throws std::runtime_error for comments that do not end or that nest.
#include "sharing/json/PDataScanner.h"

#include <QVariantMap>

namespace PDataScannerExtensions {

inline const QString lineKey = QStringLiteral("line");
inline const QString characterKey = QStringLiteral("character");
inline const QString locationKey = QStringLiteral("location");
inline const QString snippetKey = QStringLiteral("snippet");

// A comment from "/*" to "*/"; its text between the markers goes to intoString.
bool scanCStyleComment(PDataScanner& scanner, QString* intoString = nullptr);
// A comment from "//" to the end of its line, stepping over the line breaks after it.
bool scanCPlusPlusStyleComment(PDataScanner& scanner, QString* intoString = nullptr);

qsizetype lineOfScanLocation(const PDataScanner& scanner);
QVariantMap userInfoForScanLocation(const PDataScanner& scanner);
// The same keys for any location in the scanner's data.
QVariantMap userInfoForLocation(const PDataScanner& scanner, qsizetype location);

} // namespace PDataScannerExtensions
