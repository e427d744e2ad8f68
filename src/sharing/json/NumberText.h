#pragma once
// The text of JSON numbers: where a number that follows the JSON grammar ends (or why it is
// malformed), whether a decimal of that text can exist, and the conversions between text and
// double. Conversions always use the C locale: the user's locale may have a decimal comma, which
// would cut "1.5" to 1.
#include "sharing/json/Number.h"

#include <optional>
#include <string>
#include <string_view>

namespace json::NumberText {

// The outcome of reading one number by the JSON grammar from begin: where it ends, or, when it is
// malformed, the description of the fault (problem is null for a well-formed number).
struct GrammarScan {
    const char* end = nullptr;
    const char* problem = nullptr;
};

// Reads an optional minus, the integer digits, an optional fraction and an optional exponent. The
// number ends at the first character that fits none of them; that character is left unread.
GrammarScan scanGrammar(const char* begin, const char* end);

// True when the whole of text is one number by the JSON grammar.
bool isJsonNumber(std::string_view text);

// True when a decimal of the text's value can be made: its decimal exponent (that of its leading
// significant digit) lies within +-decimalExponentLimit, the range of the platform decimal we stand
// in for (38 digits of mantissa, exponents -128 to 127). Zero always fits.
inline constexpr long long decimalExponentLimit = 165;
bool fitsDecimal(std::string_view jsonNumber);

// The longest prefix of text that reads as a floating-point number, as strtod reads it in the C
// locale: 0 when there is none, an infinity beyond the double's range.
double toDouble(std::string_view text);

// The shortest text that reads back as value ("inf" and "nan" for the non-finite).
std::string fromDouble(double value);

// A number as the writers put it: its own text when that is JSON (what a reply said, exactly),
// else its value's shortest text (a lenient reader's "1e" or "-"); nothing for NaN and the
// infinities, which JSON cannot hold.
std::optional<std::string> jsonText(const Number& number);

} // namespace json::NumberText
