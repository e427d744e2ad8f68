#pragma once
// Base64 text of RFC 4648 (alphabet A-Z a-z 0-9 + /, "=" padding) as the application reads and
// writes it:
// - decoding takes the text's ASCII characters, skips everything outside the alphabet (line
//   breaks, spaces), turns each four characters into three bytes, and stops at the first "=":
//   the group it ends gives one byte after two characters, two after three. Characters left over
//   at the end without "=" give nothing.
// - encoding pads with "=" to a multiple of four and, with a line length above 0, writes "\n"
//   after each group of four that brings the characters since the last line feed to the line
//   length or beyond (a length that is not a multiple of four rounds up to the next one).
#include <QByteArray>
#include <QString>

namespace DataBase64 {

QByteArray dataWithBase64EncodedString(const QString& text);
QString base64EncodingWithLineLength(const QByteArray& data, unsigned lineLength);

} // namespace DataBase64
