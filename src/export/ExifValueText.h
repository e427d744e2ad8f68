#pragma once
// How the EXIF panel writes a metadata value: text as it is, numbers in their shortest exact form,
// lists with their elements joined by "." (the version [2, 2, 1] reads "2.2.1"), nested
// dictionaries as "key: value" pairs. A table row shows the text on one line (line breaks become
// blanks); texts that are long or had line breaks are shown in full as the row's tooltip.
#include <QString>
#include <QVariant>

namespace ExifValueText {

// Texts longer than this many characters get their full text as a tooltip.
constexpr int kLongTextLength = 48;

QString text(const QVariant& value);
// The text on one line.
QString oneLine(const QString& text);
// The tooltip for the text: the text itself when it is long or spans lines, else empty.
QString tooltip(const QString& text);

} // namespace ExifValueText
