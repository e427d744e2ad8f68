#pragma once
// Version strings compared as version numbers: part by part from the left, each part by its
// number, a missing part counting as 0. So "1.10" is newer than "1.9" and "2.0" equals "2",
// where comparing the strings as floats would call 1.10 and 1.1 the same version.
#include <QString>
#include <QVariant>

namespace AppVersion {

// -1 when a is older than b, 1 when newer, 0 when the same version. A part's number is its
// leading digits ("3b" is 3); text without any is version 0.
int compare(const QString& a, const QString& b);

// A stored version as text: strings as they are, numbers (kept by older releases as floats)
// in their shortest form; empty for an absent or unreadable value.
QString fromStoredValue(const QVariant& value);

} // namespace AppVersion
