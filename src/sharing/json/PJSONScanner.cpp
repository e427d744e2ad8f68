// PJSONScanner: recursive descent over the bytes. Every loop step either consumes input or fails,
// and the nesting guard stops recursion at maxNesting. A failure is recorded as code, text and
// location; the Error with its position keys is built only for a caller who asks for it.
#include "sharing/json/PJSONScanner.h"

#include "sharing/json/HexQuad.h"
#include "sharing/json/PDataScannerExtensions.h"

#include <QStringDecoder>

namespace {

// The encoding told by the first four bytes, when they show UTF-16 or UTF-32.
std::optional<QStringConverter::Encoding> wideEncoding(const QByteArray& data)
{
    // Fewer than four bytes are read as UTF-8. The test expects the first character to be ASCII,
    // with X and Y nonzero: "X\0Y\0" is UTF-16LE, "X\0\0\0" UTF-32LE, "\0X\0Y" UTF-16BE and
    // "\0\0\0X" UTF-32BE.
    if (data.size() <= 3)
        return std::nullopt;
    const bool b0 = data[0] != 0, b1 = data[1] != 0, b2 = data[2] != 0, b3 = data[3] != 0;
    if (b0 && !b1 && !b3)
        return b2 ? QStringConverter::Utf16LE : QStringConverter::Utf32LE;
    if (!b0 && !b2 && b3)
        return b1 ? QStringConverter::Utf16BE : QStringConverter::Utf32BE;
    return std::nullopt;
}

} // namespace

void PJSONScanner::setData(const QByteArray& data)
{
    const std::optional<QStringConverter::Encoding> encoding = wideEncoding(data);
    if (!encoding) {
        PDataScanner::setData(data);
        return;
    }
    // A byte-order mark stays a character, as it does in UTF-8 input.
    QStringDecoder decoder(*encoding, QStringConverter::Flag::ConvertInitialBom);
    const QString text = decoder.decode(data);
    // From here on, scanning and every error position refer to the converted UTF-8 bytes, not to
    // the input as it came.
    PDataScanner::setData(text.toUtf8());
}

template <typename Item>
bool PJSONScanner::scanPublicly(bool (PJSONScanner::*scan)(Item&), Item* item, Error* error)
{
    // Each public scan starts with no failure and depth zero. The result goes into a local, so the
    // caller's item is written only on success.
    failure_ = Failure();
    depth_ = 0;
    Item scanned{};
    const bool succeeded = (this->*scan)(scanned);
    // Released on both outcomes, since a failure returns out of scanElements or scanMembers
    // without the matching close call.
    scratch_.release();
    if (!succeeded) {
        if (error)
            *error = errorForFailure();
        return false;
    }
    if (item)
        *item = std::move(scanned);
    return true;
}

Error PJSONScanner::errorForFailure() const
{
    // The location is where the failure was recorded: the start of the outermost failing container
    // after failAt, or the bracket that went too deep.
    QVariantMap userInfo = PDataScannerExtensions::userInfoForLocation(*this, failure_.location);
    userInfo.insert(Error::localizedDescriptionKey, QString::fromLatin1(failure_.description));
    return Error(errorDomain, failure_.code, userInfo);
}

bool PJSONScanner::scanJSONObject(std::optional<json::Value>* object, Error* error)
{
    return scanPublicly(&PJSONScanner::scanObject, object, error);
}

bool PJSONScanner::scanJSONDictionary(json::Object* dictionary, Error* error)
{
    return scanPublicly(&PJSONScanner::scanDictionary, dictionary, error);
}

bool PJSONScanner::scanJSONArray(json::Array* array, Error* error)
{
    return scanPublicly(&PJSONScanner::scanArray, array, error);
}

bool PJSONScanner::scanJSONStringConstant(QString* string, Error* error)
{
    return scanPublicly(&PJSONScanner::scanStringConstant, string, error);
}

bool PJSONScanner::scanJSONNumberConstant(json::Number* number, Error* error)
{
    return scanPublicly(&PJSONScanner::scanNumberConstant, number, error);
}

// Does no escape decoding and does not touch the failure record. Returns false for an empty run,
// so it fails when the position is already at a quote or backslash.
bool PJSONScanner::scanNotQuoteCharactersIntoString(QString* string)
{
    return scanUpToCharactersFromSet(json::ByteSet("\"\\"), string);
}

bool PJSONScanner::fail(int code, const char* description)
{
    failure_ = Failure{code, description, scanLocation()};
    return false;
}

bool PJSONScanner::failAt(qsizetype restore, int code, const char* description)
{
    setScanLocation(restore);
    return fail(code, description);
}

bool PJSONScanner::failAround(qsizetype restore, int code, const char* description)
{
    // A too-deep failure is kept as the innermost level recorded it, pointing at that bracket;
    // each enclosing level only restores its own position. Any other inner failure is replaced by
    // the enclosing level's code, so in "[[1 2]]" the inner -9 becomes -8 at location 0.
    if (failure_.code == NestedTooDeep) {
        setScanLocation(restore);
        return false;
    }
    return failAt(restore, code, description);
}

bool PJSONScanner::scanObject(std::optional<json::Value>& object)
{
    // Leading whitespace is skipped and the first byte picks the kind. End of data and bytes such
    // as "+" or "." fall to NotJsonCharacter at the current position.
    skipWhitespace();
    switch (currentCharacter()) {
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
    case '9': {
        json::Number number;
        if (!scanNumberConstant(number))
            return false;
        object = json::Value(std::move(number));
        return true;
    }
    case '"':
    // A single quote is routed to the string scan, which requires '"', so it fails there with
    // StringNotStarted.
    case '\'': {
        QString string;
        if (!scanStringConstant(string))
            return false;
        object = json::Value(std::move(string));
        return true;
    }
    case '[': {
        json::Array array;
        if (!scanArray(array))
            return false;
        object = json::Value(std::move(array));
        return true;
    }
    case '{': {
        json::Object dictionary;
        if (!scanDictionary(dictionary))
            return false;
        object = json::Value(std::move(dictionary));
        return true;
    }
    case 't':
        return scanWord("true", json::Value(true), object);
    case 'f':
        return scanWord("false", json::Value(false), object);
    case 'n':
        return scanWord("null", nullObject_, object);
    default:
        return fail(NotJsonCharacter,
                    "Could not scan object. Character not a valid JSON character.");
    }
}

bool PJSONScanner::scanWord(const char* word, std::optional<json::Value> meaning,
                            std::optional<json::Value>& object)
{
    // A word that does not match is not consumed and still gives success with no value. Inside a
    // container, the scan then fails at that same letter.
    if (scanUTF8String(word))
        object = std::move(meaning);
    else
        object.reset();
    return true;
}

bool PJSONScanner::enterLevel(qsizetype bracket)
{
    // depth_ counts the open arrays and objects together, so the 513th nested bracket fails. That
    // failure points at the bracket, before it was consumed.
    if (++depth_ <= maxNesting)
        return true;
    --depth_;
    return failAt(bracket, NestedTooDeep, "Could not scan object. Nested too deep.");
}

template <typename ScanContents>
bool PJSONScanner::scanNested(char opening, int notStartedCode, const char* notStarted,
                              ScanContents scanContents)
{
    // start lies before the whitespace, so a level that fails puts the position back there.
    // bracket lies after it and is where a too-deep failure points.
    const qsizetype start = scanLocation();
    skipWhitespace();
    const qsizetype bracket = scanLocation();
    if (!scanCharacter(opening))
        return failAt(start, notStartedCode, notStarted);
    if (!enterLevel(bracket))
        return false;
    const bool scanned = scanContents(start);
    --depth_;
    return scanned;
}

bool PJSONScanner::scanArray(json::Array& array)
{
    return scanNested('[', ArrayNotStarted,
                      "Could not scan array. Array not started by a '[' character.",
                      [this, &array](qsizetype start) { return scanElements(array, start); });
}

bool PJSONScanner::scanElements(json::Array& array, qsizetype start)
{
    const std::size_t firstElement = scratch_.openArray();
    skipWhitespace();
    // End of data is not "]", so an unclosed array fails inside the loop: "[1" with
    // ArrayValueMissing, "[1," with ArrayValueFailed. A comma followed by "]" ends the loop, so
    // "[1,]" is accepted.
    while (currentCharacter() != ']') {
        std::optional<json::Value> element;
        if (!scanObject(element))
            return failAround(start, ArrayValueFailed,
                              "Could not scan array. Could not scan a value.");
        // With nullObject unset, a null adds no element: "[1,null,2]" gives two. With it set, only
        // a misspelt word scans as no value, and the array fails at that word.
        if (element)
            scratch_.addElement(std::move(*element));
        else if (nullObject_)
            return fail(ArrayValueMissing, "Could not scan array. Value is NULL.");
        skipWhitespace();
        if (scanCharacter(',')) {
            skipWhitespace();
            continue;
        }
        if (currentCharacter() != ']')
            return failAt(start, ArrayValueMissing,
                          "Could not scan array. Array not terminated by a ']' character.");
    }
    skipWhitespace();
    if (!scanCharacter(']'))
        return failAt(start, ArrayNotTerminated,
                      "Could not scan array. Array not terminated by a ']' character.");
    array = scratch_.closeArray(firstElement);
    return true;
}

bool PJSONScanner::scanDictionary(json::Object& dictionary)
{
    return scanNested(
        '{', NotJsonCharacter,
        "Could not scan dictionary. Dictionary that does not start with '{' character.",
        [this, &dictionary](qsizetype start) { return scanMembers(dictionary, start); });
}

bool PJSONScanner::scanMembers(json::Object& dictionary, qsizetype start)
{
    const std::size_t firstMember = scratch_.openObject();
    // As with arrays, a trailing comma is accepted ("{"a":1,}") and end of data fails inside the
    // loop: "{"a":1" with DictionaryCommaMissing, "{" or "{"a":1," with DictionaryKeyFailed.
    while (currentCharacter() != '}') {
        skipWhitespace();
        if (currentCharacter() == '}')
            break;
        QString key;
        // Keys must be double-quoted strings. Any key failure, an escape error included, is
        // replaced by DictionaryKeyFailed at the object's start.
        if (!scanStringConstant(key))
            return failAt(start, DictionaryKeyFailed,
                          "Could not scan dictionary. Failed to scan a key.");
        skipWhitespace();
        if (!scanCharacter(':'))
            return failAt(
                start, DictionaryColonMissing,
                "Could not scan dictionary. Key was not terminated with a ':' character.");
        std::optional<json::Value> value;
        if (!scanObject(value))
            return failAround(start, DictionaryValueFailed,
                              "Could not scan dictionary. Failed to scan a value.");
        // With nullObject unset, a null adds no member, so its key is left out.
        if (value)
            scratch_.addMember(std::move(key), std::move(*value));
        else if (nullObject_)
            scratch_.removeMember(firstMember, key);
        skipWhitespace();
        if (scanCharacter(',')) {
            skipWhitespace();
            continue;
        }
        if (currentCharacter() != '}')
            return failAt(
                start, DictionaryCommaMissing,
                "Could not scan dictionary. Key value pairs not delimited with a ',' character.");
    }
    if (!scanCharacter('}'))
        return failAt(start, DictionaryNotTerminated,
                      "Could not scan dictionary. Dictionary not terminated by a '}' character.");
    dictionary = scratch_.closeObject(firstMember);
    return true;
}

bool PJSONScanner::scanStringConstant(QString& string)
{
    const qsizetype start = scanLocation();
    skipWhitespace();
    if (!scanCharacter('"'))
        return failAt(start, StringNotStarted,
                      "Could not scan string constant. String not started by a '\"' character.");
    // string_ is one builder reused for every string. For "a\nb" in quotes: the run "a" is
    // appended, the escape adds 10, the run "b" follows, and the closing quote ends it.
    string_.clear();
    for (;;) {
        const char* run = current_;
        while (current_ < end_ && *current_ != '"' && *current_ != '\\')
            ++current_;
        string_.appendRun(run, current_);
        if (scanCharacter('"')) {
            string = string_.toString();
            return true;
        }
        // Only the end of the data stops a run without a quote or backslash. That failure is
        // recorded at the end of the data.
        if (!scanCharacter('\\'))
            return failUnterminatedString();
        if (!scanEscape(start))
            return false;
    }
}

bool PJSONScanner::scanEscape(qsizetype start)
{
    char32_t decoded = 0;
    switch (currentCharacter()) {
    case PDataScanner::noCharacter:
        return failUnterminatedString();
    case '"':
    case '\\':
    case '/':
        decoded = static_cast<char32_t>(*current_);
        break;
    case 'b':
        decoded = 8;
        break;
    case 'f':
        decoded = 12;
        break;
    case 'n':
        decoded = 10;
        break;
    case 'r':
        decoded = 13;
        break;
    case 't':
        decoded = 9;
        break;
    case 'u':
        ++current_;
        return scanUnicodeEscape(start);
    default:
        // The next run takes the character itself; the backslash is dropped.
        if (strictEscapeCodes_)
            return failAt(start, UnknownEscape,
                          "Could not scan string constant. Unknown escape code.");
        return true;
    }
    ++current_;
    string_.appendCodePoint(decoded);
    return true;
}

bool PJSONScanner::scanUnicodeEscape(qsizetype start)
{
    char16_t unit = 0;
    if (!scanHexQuad(unit))
        return failAt(start, UnicodeNotDecoded,
                      "Could not scan string constant. Unicode character could not be decoded.");
    if (!QChar::isSurrogate(unit)) {
        string_.appendCodePoint(unit);
        return true;
    }
    const qsizetype afterFirst = scanLocation();
    char16_t low = 0;
    if (QChar::isHighSurrogate(unit) && scanUTF8String("\\u") && scanHexQuad(low) &&
        QChar::isLowSurrogate(low)) {
        string_.appendCodePoint(QChar::surrogateToUcs4(unit, low));
        return true;
    }
    // A lone half of a pair is no character; the text after it is scanned on its own.
    setScanLocation(afterFirst);
    string_.appendCodePoint(0xFFFD);
    return true;
}

bool PJSONScanner::scanHexQuad(char16_t& unit)
{
    const std::optional<char16_t> quad = json::hexQuad(current_, end_);
    if (!quad)
        return false;
    unit = *quad;
    // The position moves only when json::hexQuad yields a unit. Otherwise it stays at the first
    // digit.
    current_ += 4;
    return true;
}

bool PJSONScanner::failUnterminatedString()
{
    return fail(StringNotTerminated,
                "Could not scan string constant. No terminating double quote character.");
}

bool PJSONScanner::scanNumberConstant(json::Number& number)
{
    // scanNumber skips whitespace and takes the longest run of number bytes: "1.5e3]" gives 1500
    // and leaves the position at "]". A failure is recorded wherever scanNumber left the position.
    if (!scanNumber(&number))
        return fail(StringNotTerminated, "Could not scan number constant.");
    return true;
}
