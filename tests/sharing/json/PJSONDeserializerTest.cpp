// The byte-level deserializer: what it accepts leniently, what it refuses with which error and
// position, the encodings it detects, its null object, and its nesting limit.
#include "JsonDebugText.h"
#include "SmallStack.h"

#include "sharing/json/PDataScannerExtensions.h"
#include "sharing/json/PJSONDeserializer.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {

// Turns either outcome into one comparable string: the debug text on success, or "error code:
// description". The deserializer is taken by value so that a configured one can be passed in.
QString read(const QByteArray& bytes, PJSONDeserializer deserializer = PJSONDeserializer())
{
    Error error;
    const std::optional<json::Value> value = deserializer.deserialize(bytes, &error);
    if (!value)
        return QStringLiteral("error %1: %2").arg(error.code()).arg(error.localizedDescription());
    return jsontest::debugText(*value);
}

QByteArray encoded(QStringConverter::Encoding encoding, const QString& text)
{
    return QStringEncoder(encoding)(text);
}

TEST(PJSONDeserializer, ReadsRepliesLeniently)
{
    // Lenient cases. Trailing commas and text after the top value are accepted. A malformed number
    // keeps its whole scanned text while its double comes from the valid prefix, so "1-2" is 1 and
    // "1e2e3" is 100. The unknown escape \q gives q, and raw tabs and newlines pass. Lone
    // surrogates and bad UTF-8 bytes become U+FFFD. A repeated key keeps the last value in the
    // first key's position.
    const std::vector<std::pair<QByteArray, QString>> cases = {
        {R"({"a":[1,2,],"b":{"c":true,},})", R"({"a":[1=1,2=2],"b":{"c":true}})"},
        {R"({"id":1} and then some text)", R"({"id":1=1})"},
        {"[1234567890123456789]", "[1234567890123456789=1.23457e+18]"},
        {"[1e+5, 1E-2, 2e5, -0.5]", "[1e+5=100000,1E-2=0.01,2e5=200000,-0.5=-0.5]"},
        {"[1-2, 1..2, 1e2e3]", "[1-2=1,1..2=1,1e2e3=100]"},
        {R"(["\q\"\\\/\b\f\n\r\t"])", "[\"q\"\\/\b\f\n\r\t\"]"},
        {"[\"tab\there\nline\"]", "[\"tab\there\nline\"]"},
        {R"(["\u00e9\uD83D\uDE00\uD800x\uDC00"])", "[\"\u00E9\U0001F600\uFFFDx\uFFFD\"]"},
        {R"(["\uD800\u0041"])", "[\"\uFFFDA\"]"},
        {"[\"\xC3\xA9\xFF\xC3\"]", "[\"\u00E9\uFFFD\uFFFD\"]"},
        {" \v\f\t\r\n[ true , false , null ] ", "[true,false,null]"},
        {R"("bare")", R"("bare")"},
        {"-12", "-12=-12"},
        {R"({"a":1,"b":2,"a":3})", R"({"a":3=3,"b":2=2})"},
    };
    for (const auto& [bytes, expected] : cases) {
        SCOPED_TRACE(bytes.toStdString());
        EXPECT_EQ(read(bytes), expected);
    }
}

// Failures are reported by the outermost container. In "[tru]" the bad literal surfaces as the
// array's -9, not as an error of its own.
TEST(PJSONDeserializer, RefusesBrokenRepliesWithTheOutermostError)
{
    const std::vector<std::pair<QByteArray, QString>> cases = {
        {"[tru]", "error -9: Could not scan array. Value is NULL."},
        {R"({"a":tru})", "error -5: Could not scan dictionary. Key value pairs not delimited with "
                         "a ',' character."},
        {"[1 2]", "error -9: Could not scan array. Array not terminated by a ']' character."},
        {"[1,", "error -8: Could not scan array. Could not scan a value."},
        {R"({"a":1 "b":2})", "error -5: Could not scan dictionary. Key value pairs not delimited "
                             "with a ',' character."},
        {R"({"a" 1})",
         "error -3: Could not scan dictionary. Key was not terminated with a ':' character."},
        {R"({"a":})", "error -4: Could not scan dictionary. Failed to scan a value."},
        {R"({"a":[x]})", "error -4: Could not scan dictionary. Failed to scan a value."},
        {"{1:2}", "error -2: Could not scan dictionary. Failed to scan a key."},
        {R"({"a":1,)", "error -2: Could not scan dictionary. Failed to scan a key."},
        {R"({"a":1)", "error -5: Could not scan dictionary. Key value pairs not delimited with a "
                      "',' character."},
        {R"(["abc)", "error -8: Could not scan array. Could not scan a value."},
        {R"("abc\)",
         "error -14: Could not scan string constant. No terminating double quote character."},
        {R"("\u12G4")",
         "error -12: Could not scan string constant. Unicode character could not be decoded."},
        {"'single'",
         "error -11: Could not scan string constant. String not started by a '\"' character."},
        {"@", "error -1: Could not scan object. Character not a valid JSON character."},
        {"   ", "error -1: Could not scan object. Character not a valid JSON character."},
    };
    for (const auto& [bytes, expected] : cases) {
        SCOPED_TRACE(bytes.toStdString());
        EXPECT_EQ(read(bytes), expected);
    }
}

// A null and an empty QByteArray are both refused with code -1 in the deserializer's own domain.
TEST(PJSONDeserializer, EmptyInputIsTheDeserializersOwnError)
{
    for (const QByteArray& bytes : {QByteArray(), QByteArray("")}) {
        Error error;
        EXPECT_FALSE(PJSONDeserializer().deserialize(bytes, &error));
        EXPECT_EQ(error, Error(QStringLiteral("PJSONDeserializerErrorDomain"), -1));
    }
}

// read is given no encoding, so each of the five encodings must be recognised from the bytes alone
// and yield the same value.
TEST(PJSONDeserializer, DetectsWideEncodings)
{
    const QString reply = QStringLiteral("{\"a\":[1,\"caf\u00E9 \U0001F600\"]}");
    const QString expected = QStringLiteral("{\"a\":[1=1,\"caf\u00E9 \U0001F600\"]}");
    for (const auto encoding :
         {QStringConverter::Utf16LE, QStringConverter::Utf16BE, QStringConverter::Utf32LE,
          QStringConverter::Utf32BE, QStringConverter::Utf8}) {
        SCOPED_TRACE(QStringConverter::nameForEncoding(encoding));
        EXPECT_EQ(read(encoded(encoding, reply)), expected);
    }
}

TEST(PJSONDeserializer, StrictModeRefusesUnknownEscapes)
{
    PJSONDeserializer strict;
    // With strict escapes, \q and \x make the array fail with -8. Scanning the string directly
    // from offset 1, just after "[", gives -13 and leaves the location at 1.
    strict.scanner()->setStrictEscapeCodes(true);
    for (const QByteArray bytes : {R"(["\q"])", R"(["\x00"])"}) {
        SCOPED_TRACE(bytes.toStdString());
        EXPECT_EQ(read(bytes, strict),
                  QStringLiteral("error -8: Could not scan array. Could not scan a value."));
        strict.scanner()->setScanLocation(1);
        Error error;
        EXPECT_FALSE(strict.scanner()->scanJSONStringConstant(nullptr, &error));
        EXPECT_EQ(error.code(), -13);
        EXPECT_EQ(strict.scanner()->scanLocation(), 1);
    }
    EXPECT_EQ(read(R"(["\/\n\u0041"])", strict), QStringLiteral("[\"/\nA\"]"));
}

TEST(PJSONDeserializer, NullReadsAsTheNullObjectOrIsLeftOut)
{
    // With no null object, null elements and members are left out. A top-level null yields no
    // value and leaves the Error default-constructed.
    PJSONDeserializer unset;
    unset.setNullObject(std::nullopt);
    EXPECT_EQ(read("[1,null,2,null]", unset), QStringLiteral("[1=1,2=2]"));
    EXPECT_EQ(read(R"({"a":null,"b":1})", unset), QStringLiteral(R"({"b":1=1})"));
    Error error;
    EXPECT_FALSE(unset.deserialize("null", &error));
    EXPECT_EQ(error, Error());

    PJSONDeserializer marked;
    // A configured null object replaces each null, while a fresh deserializer still reads null as
    // null.
    marked.setNullObject(json::Value("NULL"));
    EXPECT_EQ(read("[null]", marked), QStringLiteral(R"(["NULL"])"));
    EXPECT_EQ(read("[null]"), QStringLiteral("[null]"));
}

TEST(PJSONDeserializer, TopLevelKindCanBeRequired)
{
    PJSONDeserializer deserializer;
    Error error;
    EXPECT_FALSE(deserializer.deserializeAsDictionary("[1]", &error));
    EXPECT_EQ(error.code(), -1);
    EXPECT_EQ(error.localizedDescription(),
              QStringLiteral(
                  "Could not scan dictionary. Dictionary that does not start with '{' character."));
    EXPECT_FALSE(deserializer.deserializeAsArray(R"({"a":1})", &error));
    EXPECT_EQ(error.code(), -7);
    EXPECT_EQ(deserializer.deserializeAsArray(" [1] "),
              json::Value(json::Array{json::Number("1", 1)}));
    EXPECT_FALSE(deserializer.deserializeAsArray(""));
}

TEST(PJSONDeserializer, ErrorsSayWhereTheyHappened)
{
    // The snippet holds up to 20 bytes on each side of the "!HERE>!" marker. With 25 spaces before
    // "@" at location 25, it starts with 20 spaces, and after the marker it takes 20 bytes, "@"
    // plus 19 digits. Near either end it is shorter.
    struct Case {
        QByteArray bytes;
        long code;
        qsizetype line, character, location;
        QByteArray snippet;
    };
    const std::vector<Case> cases = {
        {"\r\n\r\n  @", -1, 4, 4, 6, "\r\n\r\n  !HERE>!@"},
        {"@", -1, 0, 0, 0, "!HERE>!@"},
        {QByteArray(25, ' ') + "@0123456789012345678901234", -1, 0, 25, 25,
         QByteArray(20, ' ') + "!HERE>!@0123456789012345678"},
        {"[1,\r\n[2,\r\n@]]", -8, 0, 0, 0, "!HERE>![1,\r\n[2,\r\n@]]"},
        {QByteArray("[\n").repeated(513), -15, 512, 2, 1024,
         QByteArray("[\n").repeated(10) + "!HERE>![\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.left(40).toStdString());
        PJSONScanner scanner;
        scanner.setData(c.bytes);
        Error error;
        std::optional<json::Value> value;
        // In the nested-array case the error points at location 0, the outermost "[". The too-deep
        // case points at the 513th "[", at byte 1024.
        EXPECT_FALSE(scanner.scanJSONObject(&value, &error));
        EXPECT_EQ(error.code(), c.code);
        const QVariantMap& info = error.userInfo();
        EXPECT_EQ(info.value(PDataScannerExtensions::lineKey).toLongLong(), c.line);
        EXPECT_EQ(info.value(PDataScannerExtensions::characterKey).toLongLong(), c.character);
        EXPECT_EQ(info.value(PDataScannerExtensions::locationKey).toLongLong(), c.location);
        EXPECT_EQ(info.value(PDataScannerExtensions::snippetKey).toString(),
                  QString::fromUtf8(c.snippet));
    }
}

TEST(PJSONDeserializer, NestingStopsAt512LevelsWithItsOwnError)
{
    // 512 nested arrays are accepted and 513 are refused with -15. Arrays and objects count
    // together: the mixed case reaches 601 levels. Unlike other errors, this one is not rewrapped
    // as -8 or -4 by the enclosing containers.
    const QByteArray tooDeep = QByteArray(513, '[');
    const std::vector<std::pair<QByteArray, QString>> cases = {
        {QByteArray(512, '[') + QByteArray(512, ']'), {}},
        {tooDeep, "error -15: Could not scan object. Nested too deep."},
        {R"({"a":)" + tooDeep, "error -15: Could not scan object. Nested too deep."},
        {"[" + QByteArray(R"({"a":[)").repeated(300),
         "error -15: Could not scan object. Nested too deep."},
        {QByteArray(100000, '['), "error -15: Could not scan object. Nested too deep."},
    };
    for (const auto& [bytes, expected] : cases) {
        SCOPED_TRACE(bytes.left(40).toStdString());
        const QString outcome = read(bytes);
        // A null expected string marks the one case that must succeed.
        if (expected.isNull()) {
            EXPECT_FALSE(outcome.startsWith(QLatin1String("error"))) << outcome.toStdString();
        } else {
            EXPECT_EQ(outcome, expected);
        }
    }
}

TEST(PJSONDeserializer, TheDeepestRepliesFitASmallStack)
{
    // Input at the 512-level limit must parse within the 512 KB stack, and 100000 opening braces
    // must fail without exhausting it.
    const bool finished = jsontest::runOnSmallStack([] {
        EXPECT_TRUE(PJSONDeserializer().deserialize(QByteArray(512, '[') + QByteArray(512, ']')));
        EXPECT_TRUE(PJSONDeserializer().deserialize(QByteArray(R"({"a":)").repeated(512) + "1" +
                                                    QByteArray(512, '}')));
        EXPECT_FALSE(PJSONDeserializer().deserialize(QByteArray(100000, '{')));
    });
    EXPECT_TRUE(finished);
}

} // namespace
