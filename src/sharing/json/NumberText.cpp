// The text of JSON numbers: the grammar walk shared by the string parser and the writers, the
// decimal range check, and C-locale conversions (strtod_l with a "C" locale, std::to_chars).
#include "sharing/json/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace json::NumberText {

namespace {

// Exponents are added up saturated here, far beyond any decimal's range and any overflow.
constexpr long long exponentSaturation = 1'000'000'000'000LL;

bool isDigit(const char* at, const char* end)
{
    return at < end && *at >= '0' && *at <= '9';
}

const char* skipDigits(const char* at, const char* end)
{
    while (isDigit(at, end))
        ++at;
    return at;
}

// Integer part: one 0, or a digit run not starting with 0.
GrammarScan scanInteger(const char* at, const char* end, bool afterMinus)
{
    if (at < end && *at == '0') {
        if (isDigit(at + 1, end))
            return {at, "Leading 0 disallowed in number"};
        return {at + 1, nullptr};
    }
    if (!isDigit(at, end))
        return {at, afterMinus ? "No digits after initial minus" : "No digits in number"};
    return {skipDigits(at, end), nullptr};
}

GrammarScan scanFraction(const char* at, const char* end)
{
    if (at >= end || *at != '.')
        return {at, nullptr};
    if (!isDigit(at + 1, end))
        return {at, "No digits after decimal point"};
    return {skipDigits(at + 1, end), nullptr};
}

GrammarScan scanExponent(const char* at, const char* end)
{
    if (at >= end || (*at != 'e' && *at != 'E'))
        return {at, nullptr};
    const char* digits = at + 1;
    if (digits < end && (*digits == '+' || *digits == '-'))
        ++digits;
    if (!isDigit(digits, end))
        return {at, "No digits after exponent"};
    return {skipDigits(digits, end), nullptr};
}

// The written exponent of a well-formed number, saturated.
long long writtenExponent(std::string_view text)
{
    const auto e = text.find_first_of("eE");
    if (e == std::string_view::npos)
        return 0;
    std::size_t at = e + 1;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    long long exponent = 0;
    for (; at < text.size(); ++at)
        exponent = std::min(exponentSaturation, exponent * 10 + (text[at] - '0'));
    return negative ? -exponent : exponent;
}

locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

} // namespace

GrammarScan scanGrammar(const char* begin, const char* end)
{
    const char* at = begin;
    const bool minus = at < end && *at == '-';
    if (minus)
        ++at;
    GrammarScan scan = scanInteger(at, end, minus);
    if (!scan.problem)
        scan = scanFraction(scan.end, end);
    if (!scan.problem)
        scan = scanExponent(scan.end, end);
    return scan;
}

bool isJsonNumber(std::string_view text)
{
    const char* end = text.data() + text.size();
    const GrammarScan scan = scanGrammar(text.data(), end);
    return !scan.problem && scan.end == end;
}

bool fitsDecimal(std::string_view jsonNumber)
{
    const std::string_view mantissa = jsonNumber.substr(0, jsonNumber.find_first_of("eE"));
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t firstSignificant = mantissa.find_first_of("123456789");
    if (firstSignificant == std::string_view::npos)
        return true;
    // The power of ten of the leading significant digit, before the written exponent.
    const long long position = firstSignificant < point
                                   ? static_cast<long long>(point - firstSignificant) - 1
                                   : -static_cast<long long>(firstSignificant - point);
    const long long exponent = position + writtenExponent(jsonNumber);
    return exponent >= -decimalExponentLimit && exponent <= decimalExponentLimit;
}

double toDouble(std::string_view text)
{
    // strtod wants a terminated string; short numbers, nearly all of them, stay on the stack.
    std::array<char, 64> shortCopy;
    std::string longCopy;
    const char* terminated = nullptr;
    if (text.size() < shortCopy.size()) {
        text.copy(shortCopy.data(), text.size());
        shortCopy[text.size()] = '\0';
        terminated = shortCopy.data();
    } else {
        longCopy.assign(text);
        terminated = longCopy.c_str();
    }
    return strtod_l(terminated, nullptr, cLocale());
}

std::string fromDouble(double value)
{
    std::array<char, 32> text;
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), result.ptr);
}

std::optional<std::string> jsonText(const Number& number)
{
    if (isJsonNumber(number.text()))
        return number.text();
    if (!std::isfinite(number.toDouble()))
        return std::nullopt;
    return fromDouble(number.toDouble());
}

} // namespace json::NumberText
