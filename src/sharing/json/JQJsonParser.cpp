// JQJsonParser: a recursive descent over the UTF-8 bytes. Each level of arrays and objects passes
// the nesting guard first, so recursion stops at the limit. Plain runs of string bytes are taken
// whole; escapes are decoded into the string builder.
#include "sharing/json/JQJsonParser.h"

#include "sharing/json/ByteSet.h"
#include "sharing/json/HexQuad.h"
#include "sharing/json/NumberText.h"
#include "sharing/json/Object.h"

#include <cstring>

namespace {

// Bytes that end a plain run inside a string: the closing quote, a backslash, control characters.
constexpr json::ByteSet stringStops = json::ByteSet("\"\\") | json::ByteSet::range(1, 31);

// The byte is written in lower-case hex without padding, so byte 0x1f reads "1f" and byte 0x07
// reads "7" in messages.
QString hexByte(char byte)
{
    return QString::number(static_cast<unsigned char>(byte), 16);
}

} // namespace

std::optional<json::Value> JQJsonParser::objectWithString(const QString& text)
{
    std::optional<json::Value> value = fragmentWithString(text);
    // Error 4 is added only after a successful fragment parse, so a scalar such as "true" leaves a
    // trace of exactly one entry.
    if (value && !value->isContainer()) {
        addErrorWithCode(NotContainer, QStringLiteral("Valid fragment, but not JSON"));
        return std::nullopt;
    }
    return value;
}

std::optional<json::Value> JQJsonParser::fragmentWithString(const QString& text)
{
    // Every parse starts from an empty trace, so errors from an earlier call never show up as
    // underlying causes.
    clearErrorTrace();
    // A null QString is told apart from an empty one: "" goes on to the scan and fails there with
    // UnexpectedEnd.
    if (text.isNull()) {
        addErrorWithCode(NoInput, QStringLiteral("Input was 'nil'"));
        return std::nullopt;
    }
    // The depth is zeroed before each run because a failed parse returns without stepping back out
    // of the levels it had open.
    resetDepth();
    std::optional<json::Value> value = parseUtf8(text.toUtf8());
    c_ = end_ = nullptr;
    string_.clear();
    scratch_.release();
    return value;
}

std::optional<json::Value> JQJsonParser::parseUtf8(const QByteArray& utf8)
{
    c_ = utf8.constData();
    // Scanning stops at the first NUL byte, because end_ is set there, so "[1]" followed by a NUL
    // and more bytes parses as [1].
    const void* nul = std::memchr(c_, '\0', static_cast<std::size_t>(utf8.size()));
    end_ = nul ? static_cast<const char*>(nul) : c_ + utf8.size();
    json::Value value;
    if (!scanValue(value))
        return std::nullopt;
    skipWhitespace();
    // Only whitespace may follow the value, so "1 2" fails here with GarbageAfterJson once 1 has
    // been read.
    if (!atEnd()) {
        addErrorWithCode(GarbageAfterJson, QStringLiteral("Garbage after JSON"));
        return std::nullopt;
    }
    return value;
}

bool JQJsonParser::fail(int code, const QString& description)
{
    addErrorWithCode(code, description);
    return false;
}

void JQJsonParser::skipWhitespace()
{
    while (c_ < end_ && json::whitespaceBytes.contains(*c_))
        ++c_;
}

bool JQJsonParser::scanValue(json::Value& value)
{
    skipWhitespace();
    if (atEnd())
        return fail(UnexpectedEnd, QStringLiteral("Unexpected end of string"));
    // The first non-space byte alone selects the kind of value; strings, arrays and objects step
    // past their opening byte before their scanner runs.
    switch (*c_) {
    case '"': {
        ++c_;
        QString string;
        if (!scanRestOfString(string))
            return false;
        value = std::move(string);
        return true;
    }
    case '+':
        return fail(MalformedNumber, QStringLiteral("Leading + disallowed in number"));
    case '-':
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
        return scanNumber(value);
    case '[':
        ++c_;
        return scanRestOfArray(value);
    case '{':
        ++c_;
        return scanRestOfDictionary(value);
    case 't':
        return scanLiteral("true", true, "Expected 'true'", value);
    case 'f':
        return scanLiteral("false", false, "Expected 'false'", value);
    case 'n':
        // Each literal is compared over its full length: "nul" at the end of the input fails the
        // length check, and "nulx" fails the comparison.
        return scanLiteral("null", json::Value(), "Expected 'null'", value);
    default:
        return fail(SyntaxError, QStringLiteral("Unrecognised leading character"));
    }
}

bool JQJsonParser::scanLiteral(std::string_view word, json::Value literal, const char* expectation,
                               json::Value& value)
{
    if (static_cast<std::size_t>(end_ - c_) < word.size() ||
        std::memcmp(c_, word.data(), word.size()) != 0)
        return fail(SyntaxError, QString::fromLatin1(expectation));
    c_ += word.size();
    value = std::move(literal);
    return true;
}

bool JQJsonParser::scanSeparator(char closing, const char* trailingCommaError)
{
    skipWhitespace();
    if (!at(','))
        return true;
    ++c_;
    skipWhitespace();
    // A comma directly before the closer, as in "[1,]" or "{"a":1, }", is refused with
    // TrailingComma.
    if (at(closing))
        return fail(TrailingComma, QString::fromLatin1(trailingCommaError));
    return true;
}

template <typename ScanItem, typename Close>
bool JQJsonParser::scanRestOfContainer(const Container& container, ScanItem scanItem, Close close)
{
    // This container's level is counted before any of its items, so brackets nested past the limit
    // fail without recursing further.
    if (!enterLevel())
        return false;
    while (!atEnd()) {
        skipWhitespace();
        if (at(container.closing)) {
            ++c_;
            // The level is left before close() builds the value, so the depth is back at the
            // parent's when the scratch tail is moved out.
            leaveLevel();
            close();
            return true;
        }
        if (!scanItem() || !scanSeparator(container.closing, container.trailingCommaError))
            return false;
    }
    // This is reached when the input runs out before the closer: "[1," ends here with "End of
    // input while parsing array".
    return fail(UnexpectedEnd, QString::fromLatin1(container.endError));
}

bool JQJsonParser::scanRestOfArray(json::Value& value)
{
    static constexpr Container array{']', "Trailing comma disallowed in array",
                                     "End of input while parsing array"};
    // start marks this array's base on the shared element stack; nested arrays push and pop above
    // it, so closeArray(start) takes exactly this array's elements.
    const std::size_t start = scratch_.openArray();
    return scanRestOfContainer(
        array, [this] { return scanElement(); },
        [this, &value, start] { value = scratch_.closeArray(start); });
}

bool JQJsonParser::scanRestOfDictionary(json::Value& value)
{
    static constexpr Container object{'}', "Trailing comma disallowed in object",
                                      "End of input while parsing object"};
    const std::size_t start = scratch_.openObject();
    return scanRestOfContainer(
        object, [this] { return scanMember(); },
        [this, &value, start] { value = scratch_.closeObject(start); });
}

bool JQJsonParser::scanElement()
{
    json::Value element;
    // The inner error is kept and this one is added over it, so "[tru]" leaves "Expected 'true'"
    // beneath "Expected value while parsing array".
    if (!scanValue(element))
        return fail(SyntaxError, QStringLiteral("Expected value while parsing array"));
    scratch_.addElement(std::move(element));
    return true;
}

bool JQJsonParser::scanMember()
{
    if (!at('"'))
        return fail(SyntaxError, QStringLiteral("Object key string expected"));
    ++c_;
    QString key;
    if (!scanRestOfString(key))
        return false;
    skipWhitespace();
    if (!at(':'))
        return fail(SyntaxError, QStringLiteral("Expected ':' separating key and value"));
    ++c_;
    json::Value member;
    if (!scanValue(member))
        return fail(SyntaxError, QStringLiteral("Object value expected for key: %1").arg(key));
    scratch_.addMember(std::move(key), std::move(member));
    return true;
}

bool JQJsonParser::scanRestOfString(QString& string)
{
    // One builder serves every string and is cleared for each one; no value can start inside a
    // string, so nothing else uses it midway.
    string_.clear();
    for (;;) {
        const char* run = c_;
        while (c_ < end_ && !stringStops.contains(*c_))
            ++c_;
        string_.appendRun(run, c_);
        // Reaching end_, whether at a NUL or at the end of the text, is reported with the 0x0
        // control-character message.
        if (atEnd())
            return fail(ControlCharacter, QStringLiteral("Unescaped control character '0x0'"));
        const char stop = *c_;
        if (stop == '"') {
            ++c_;
            string = string_.toString();
            return true;
        }
        // Any other stop is a raw byte from 1 to 31, which is allowed only escaped; a raw tab
        // reports '0x9'.
        if (stop != '\\')
            return fail(ControlCharacter,
                        QStringLiteral("Unescaped control character '0x%1'").arg(hexByte(stop)));
        ++c_;
        if (!scanEscape())
            return false;
    }
}

bool JQJsonParser::scanEscape()
{
    if (atEnd())
        return fail(UnexpectedEnd, QStringLiteral("Unexpected EOF while parsing string"));
    const char escape = *c_++;
    switch (escape) {
    case '"':
    case '\\':
    case '/':
        string_.appendCodePoint(static_cast<char32_t>(escape));
        return true;
    case 'b':
        string_.appendCodePoint(8);
        return true;
    case 'f':
        string_.appendCodePoint(12);
        return true;
    case 'n':
        string_.appendCodePoint(10);
        return true;
    case 'r':
        string_.appendCodePoint(13);
        return true;
    case 't':
        string_.appendCodePoint(9);
        return true;
    case 'u':
        if (!scanUnicodeChar())
            return fail(BadUnicodeEscape, QStringLiteral("Broken unicode character"));
        return true;
    default:
        return fail(IllegalEscape,
                    QStringLiteral("Illegal escape sequence '0x%1'").arg(hexByte(escape)));
    }
}

bool JQJsonParser::scanUnicodeChar()
{
    char16_t high = 0;
    if (!scanHexQuad(high))
        return fail(BadUnicodeEscape, QStringLiteral("Missing hex quad"));
    if (!QChar::isSurrogate(high)) {
        string_.appendCodePoint(high);
        return true;
    }
    if (QChar::isLowSurrogate(high))
        return fail(BadUnicodeEscape, QStringLiteral("Invalid high character in surrogate pair"));
    char16_t low = 0;
    if (end_ - c_ < 2 || c_[0] != '\\' || c_[1] != 'u')
        return fail(BadUnicodeEscape, QStringLiteral("Missing low character in surrogate pair"));
    c_ += 2;
    if (!scanHexQuad(low))
        return fail(BadUnicodeEscape, QStringLiteral("Missing low character in surrogate pair"));
    if (!QChar::isLowSurrogate(low))
        return fail(BadUnicodeEscape, QStringLiteral("Invalid low surrogate char"));
    string_.appendCodePoint(QChar::surrogateToUcs4(high, low));
    return true;
}

bool JQJsonParser::scanHexQuad(char16_t& unit)
{
    // hexQuad checks both the four-byte length and each digit, so c_ moves on only after a full
    // valid quad.
    const std::optional<char16_t> quad = json::hexQuad(c_, end_);
    if (!quad)
        return fail(BadUnicodeEscape, QStringLiteral("Missing hex digit in quad"));
    unit = *quad;
    c_ += 4;
    return true;
}

bool JQJsonParser::scanNumber(json::Value& value)
{
    const char* start = c_;
    // NumberText checks the grammar and returns where the token ends; when it sets a problem, that
    // text becomes the error message.
    const json::NumberText::GrammarScan scan = json::NumberText::scanGrammar(c_, end_);
    if (scan.problem)
        return fail(MalformedNumber, QString::fromLatin1(scan.problem));
    c_ = scan.end;
    const std::string_view text(start, static_cast<std::size_t>(c_ - start));
    if (!json::NumberText::fitsDecimal(text))
        return fail(MalformedNumber, QStringLiteral("Failed creating decimal instance"));
    // The number keeps its exact source text alongside its double conversion.
    value = json::Number(std::string(text), json::NumberText::toDouble(text));
    return true;
}
