#pragma once
// Reads JSON text given as a string into a json::Value, strictly by the JSON grammar, with the
// leniencies kept for the web services' replies: a comma between elements and members may be
// missing, and vertical tab and form feed count as whitespace. The string is read as its UTF-8
// form up to its first NUL character. Numbers keep their exact text; a number whose decimal cannot
// exist (NumberText::fitsDecimal) is an error.
//
// Failures return nothing and leave their errors in errorTrace(), innermost first:
//   2 malformed number, 3 syntax, 4 not an object or array, 5 raw control character in a string,
//   6 bad \u escape, 7 nested too deep, 8 unknown escape, 9 trailing comma, 10 text after the
//   value, 11 input ends early, 12 no input (a null QString).
#include "sharing/json/ContainerScratch.h"
#include "sharing/json/JQJsonBase.h"
#include "sharing/json/Utf8StringBuilder.h"
#include "sharing/json/Value.h"

#include <optional>

class JQJsonParser : public JQJsonBase {
public:
    // The value of text, which must be an object or an array.
    std::optional<json::Value> objectWithString(const QString& text);
    // The value of text, which may also be a bare string, number, true, false or null.
    std::optional<json::Value> fragmentWithString(const QString& text);

private:
    std::optional<json::Value> parseUtf8(const QByteArray& utf8);

    bool scanValue(json::Value& value);
    bool scanLiteral(std::string_view rest, json::Value literal, const char* expectation,
                     json::Value& value);
    // What tells arrays and objects apart while their items are scanned.
    struct Container {
        char closing;
        const char* trailingCommaError;
        const char* endError;
    };
    // Items up to the closing bracket, each followed by an optional comma, within the nesting
    // limit.
    template <typename ScanItem, typename Close>
    bool scanRestOfContainer(const Container& container, ScanItem scanItem, Close close);
    bool scanRestOfArray(json::Value& value);
    bool scanRestOfDictionary(json::Value& value);
    bool scanElement();
    bool scanMember();
    // After an element or member: an optional comma, which must not come right before closing.
    bool scanSeparator(char closing, const char* trailingCommaError);
    bool scanRestOfString(QString& string);
    bool scanEscape();
    bool scanUnicodeChar();
    bool scanHexQuad(char16_t& unit);
    bool scanNumber(json::Value& value);

    void skipWhitespace();
    bool atEnd() const { return c_ >= end_; }
    bool at(char byte) const { return c_ < end_ && *c_ == byte; }
    bool fail(int code, const QString& description);

    // The read position in the UTF-8 text being parsed, and its end (the first NUL or the end).
    const char* c_ = nullptr;
    const char* end_ = nullptr;
    json::Utf8StringBuilder string_;
    json::ContainerScratch scratch_;
};
