// Both readers on cases of the public JSON conformance suite, by their suite names: what the string
// parser's JSONValue gives (the value, or the first code of its error trace) and what the byte
// deserializer's default mode gives (the value, or its error code). Values are shown by debugText.
#include "JsonDebugText.h"

#include "sharing/json/JQJsonParser.h"
#include "sharing/json/PJSONDeserializer.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {

// A success with the value's debug text (empty: any value), or a failure with a code and domain.
struct Outcome {
    // Zero means success; otherwise it is the error code the reader must report.
    int code = 0;
    // The expected debugText; an empty value accepts any value.
    QString value;
    // The expected error domain; a null QString selects the default domain passed to
    // expectOutcome.
    QString domain;
};

Outcome ok(const char* value = "")
{
    return {0, QString::fromUtf8(value), {}};
}

Outcome fails(int code, QString domain = {})
{
    return {code, {}, std::move(domain)};
}

struct ConformanceCase {
    const char* name;
    QByteArray bytes; // what the deserializer reads
    QString text;     // what JSONValue reads; null: the bytes as UTF-8
    Outcome jqjson;
    Outcome pjson;
};

QByteArray repeated(char byte, int count)
{
    return QByteArray(count, byte);
}

QByteArray utf16le(const QString& text)
{
    // The default converter flags write no byte order mark, so the bytes are bare UTF-16LE.
    return QStringEncoder(QStringConverter::Utf16LE)(text);
}

// Uses objectWithString, so bare scalars fail, and reports the code and domain of the first,
// innermost trace entry.
Outcome jsonValueOutcome(const QString& text)
{
    JQJsonParser parser;
    if (const std::optional<json::Value> value = parser.objectWithString(text))
        return {0, jsontest::debugText(*value), {}};
    return {static_cast<int>(parser.errorTrace().first().code()),
            {},
            parser.errorTrace().first().domain()};
}

// Uses a fresh deserializer in its default mode; the code and domain come from its Error
// out-parameter.
Outcome deserializeOutcome(const QByteArray& bytes)
{
    Error error;
    if (const std::optional<json::Value> value = PJSONDeserializer().deserialize(bytes, &error))
        return {0, jsontest::debugText(*value), {}};
    return {static_cast<int>(error.code()), {}, error.domain()};
}

void expectOutcome(const Outcome& actual, const Outcome& expected, const QString& defaultDomain)
{
    // Codes are always compared. The domain is compared only on failure, and the value only when
    // one is expected.
    EXPECT_EQ(actual.code, expected.code);
    if (expected.code != 0) {
        EXPECT_EQ(actual.domain, expected.domain.isNull() ? defaultDomain : expected.domain);
    } else if (!expected.value.isEmpty()) {
        EXPECT_EQ(actual.value, expected.value);
    }
}

TEST(JsonConformance, BothReadersOnTheSuiteCases)
{
    const QString deserializerDomain = PJSONDeserializer::errorDomain;
    // The readers differ in places. The deserializer accepts a lone scalar, trailing commas,
    // trailing garbage, a bare '-' and a leading zero, while the parser accepts missing commas.
    // Both take a form feed as whitespace, and both refuse a UTF-8 byte order mark.
    const std::vector<ConformanceCase> cases = {
        {"y_object_duplicated_key",
         R"({"a":"b","a":"c"})",
         {},
         ok(R"({"a":"c"})"),
         ok(R"({"a":"c"})")},
        {"y_number_0e+1", "[0e+1]", {}, ok("[0e+1=0]"), ok("[0e+1=0]")},
        {"y_string_accepted_surrogate_pair",
         R"(["\uD801\udc37"])",
         {},
         ok("[\"\U00010437\"]"),
         ok("[\"\U00010437\"]")},
        {"y_structure_lonely_int", "42", {}, fails(4), ok("42=42")},
        {"i_structure_500_nested_arrays", repeated('[', 500) + repeated(']', 500), {}, ok(), ok()},
        {"n_structure_100000_opening_arrays", repeated('[', 100000), {}, fails(7), fails(-15)},
        {"i_number_huge_exp",
         "[0.4e00669999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "99999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "999999999999999999999999999999999999999999999999999999999999999969999999006]",
         {},
         fails(2),
         ok()},
        {"n_array_just_minus", "[-]", {}, fails(2), ok("[-=0]")},
        {"n_number_-01", "[-01]", {}, fails(2), ok("[-01=-1]")},
        {"n_number_+1", "[+1]", {}, fails(2), fails(-8)},
        {"n_number_hex_1_digit", "[0x1]", {}, fails(3), fails(-9)},
        {"n_array_1_true_without_comma", "[1 true]", {}, ok("[1=1,true]"), fails(-9)},
        {"n_array_extra_comma", R"(["",])", {}, fails(9), ok(R"([""])")},
        {"n_object_trailing_comma", R"({"id":0,})", {}, fails(9), ok(R"({"id":0=0})")},
        {"n_array_double_comma", "[1,,2]", {}, fails(3), fails(-8)},
        {"n_object_single_quote", "{'a':0}", {}, fails(3), fails(-2)},
        {"n_structure_array_trailing_garbage", "[1]x", {}, fails(10), ok("[1=1]")},
        {"n_structure_no_data", "", {}, fails(11), fails(-1, deserializerDomain)},
        {"n_structure_null-byte-outside-string", QByteArray("[\0]", 3), {}, fails(11), fails(-8)},
        {"n_incomplete_true", "[tru]", {}, fails(3), fails(-9)},
        {"n_structure_whitespace_formfeed", "[\f]", {}, ok("[]"), ok("[]")},
        {"n_string_unescaped_tab", "[\"\t\"]", {}, fails(5), ok("[\"\t\"]")},
        {"n_string_escape_x", R"(["\x00"])", {}, fails(8), ok(R"(["x00"])")},
        {"i_string_lone_second_surrogate", R"(["\uDFAA"])", {}, fails(6), ok("[\"\uFFFD\"]")},
        {"i_string_invalid_utf-8", "[\"\xFF\"]", {}, ok("[\"\uFFFD\"]"), ok("[\"\uFFFD\"]")},
        {"i_string_utf16LE_no_BOM", utf16le(QStringLiteral("[\"\u00E9\"]")),
         QStringLiteral("[\"\u00E9\"]"), ok("[\"\u00E9\"]"), ok("[\"\u00E9\"]")},
        {"i_structure_UTF-8_BOM_empty_object", "\xEF\xBB\xBF{}",
         QChar(0xFEFF) + QStringLiteral("{}"), fails(3), fails(-1)},
    };
    for (const ConformanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // QString::fromUtf8 turns invalid bytes into U+FFFD, which is where the parser's U+FFFD in
        // the invalid UTF-8 case comes from. The UTF-16LE case gives its text explicitly, since
        // decoding those bytes as UTF-8 would not yield that string.
        const QString text = c.text.isNull() ? QString::fromUtf8(c.bytes) : c.text;
        {
            SCOPED_TRACE("JSONValue");
            // The parser's failures default to JQJsonBase's domain and the deserializer's to
            // PJSONScanner's. That is why the empty-input case names PJSONDeserializer's domain
            // itself.
            expectOutcome(jsonValueOutcome(text), c.jqjson, JQJsonBase::errorDomain);
        }
        {
            SCOPED_TRACE("deserialize");
            expectOutcome(deserializeOutcome(c.bytes), c.pjson, PJSONScanner::errorDomain);
        }
    }
}

} // namespace
