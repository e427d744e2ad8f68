#pragma once
// Writing a string as a JSON string literal: between double quotes, with the double quote, the
// backslash and every control character (0 to 31) escaped: \b \t \n \f \r for those that have a
// short form, \u00xx (lower-case hex) for the rest. Everything else is written as it is, non-ASCII
// included. A string with nothing to escape is appended in one piece.
#include <QString>

namespace json::JsonStringEscaping {

enum class Slash { AsIs, Escaped };

void appendQuoted(const QString& text, QString& json, Slash slash = Slash::AsIs);

} // namespace json::JsonStringEscaping
