// The string parser: what it reads, the error trace of what it refuses, and its nesting limits.
#include "JsonDebugText.h"
#include "SmallStack.h"

#include "sharing/json/JQJsonParser.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Trace = std::vector<std::pair<long, QString>>;

// Collects code and localized description pairs in errorTrace order. These tests expect that order
// to run from the innermost error to the outermost.
Trace traceOf(const JQJsonParser& parser)
{
    Trace trace;
    for (const Error& error : parser.errorTrace())
        trace.emplace_back(error.code(), error.localizedDescription());
    return trace;
}

// Builds levels nested empty arrays; nested(3) is "[[[]]]", three levels deep.
QString nested(int levels)
{
    return QString(levels, QLatin1Char('[')) + QString(levels, QLatin1Char(']'));
}

TEST(JQJsonParser, ReadsFragmentsWithTheirExactNumberTexts)
{
    // The cases show what the parser accepts. Missing commas in arrays and objects are tolerated,
    // \v and \f count as whitespace, and numbers keep their source text beside the %g double
    // (12345678901234567890 prints as 1.23457e+19). 0e999 reads as 0, and a repeated key keeps
    // only its last value, dropping the earlier nested object.
    const std::vector<std::pair<QString, QString>> cases = {
        {"[1 2]", "[1=1,2=2]"},
        {R"({"a":1 "b":2})", R"({"a":1=1,"b":2=2})"},
        {" \v\f\t\r\n[ ]\v\f ", "[]"},
        {R"("\"\\\/\b\f\n\r\t")", "\"\"\\/\b\f\n\r\t\""},
        {R"("\u00e9\u20AC\u0000x")",
         QStringLiteral("\"\u00E9\u20AC") + QChar(0) + QStringLiteral("x\"")},
        {"\"caf\u00E9 \U0001F600\"", "\"caf\u00E9 \U0001F600\""},
        {"-0.5e-3", "-0.5e-3=-0.0005"},
        {"12345678901234567890", "12345678901234567890=1.23457e+19"},
        {"1E+2", "1E+2=100"},
        {"0e999", "0e999=0"},
        {"true", "true"},
        {"null", "null"},
        {R"({"a":{"b":[]},"a":"again"})", R"({"a":"again"})"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text.toStdString());
        JQJsonParser parser;
        const std::optional<json::Value> value = parser.fragmentWithString(text);
        ASSERT_TRUE(value);
        EXPECT_EQ(jsontest::debugText(*value), expected);
        // A successful parse leaves the error trace empty.
        EXPECT_TRUE(parser.errorTrace().isEmpty());
    }
}

TEST(JQJsonParser, RefusesMalformedTextWithTheTraceInnermostFirst)
{
    const QString broken = QStringLiteral("Broken unicode character");
    // Each enclosing construct adds its own entry after the inner one, so a tab in "[\"a\tb\"]"
    // gives code 5 and then the array's code 3. An unterminated string gives code 5 on '0x0',
    // while one ending in a backslash gives code 11. A null QString gives code 12, where an empty
    // one gives 11. "1e166" and "0.001e-163" fail number creation, though "0e999" parses.
    const std::vector<std::pair<QString, Trace>> cases = {
        {"-", {{2, "No digits after initial minus"}}},
        {"01", {{2, "Leading 0 disallowed in number"}}},
        {"1.", {{2, "No digits after decimal point"}}},
        {"1e+", {{2, "No digits after exponent"}}},
        {"+1", {{2, "Leading + disallowed in number"}}},
        {"1.5x", {{10, "Garbage after JSON"}}},
        {"1e166", {{2, "Failed creating decimal instance"}}},
        {"0.001e-163", {{2, "Failed creating decimal instance"}}},
        {"[\"a\tb\"]",
         {{5, "Unescaped control character '0x9'"}, {3, "Expected value while parsing array"}}},
        {R"("\x")", {{8, "Illegal escape sequence '0x78'"}}},
        {"\"abc", {{5, "Unescaped control character '0x0'"}}},
        {"\"abc\\", {{11, "Unexpected EOF while parsing string"}}},
        {R"("\uDC00")", {{6, "Invalid high character in surrogate pair"}, {6, broken}}},
        {R"("\uD800")", {{6, "Missing low character in surrogate pair"}, {6, broken}}},
        {R"("\uD800\u0041")", {{6, "Invalid low surrogate char"}, {6, broken}}},
        {R"("\u12G4")", {{6, "Missing hex digit in quad"}, {6, "Missing hex quad"}, {6, broken}}},
        {R"("\uD800\u12G4")",
         {{6, "Missing hex digit in quad"},
          {6, "Missing low character in surrogate pair"},
          {6, broken}}},
        {"[1,]", {{9, "Trailing comma disallowed in array"}}},
        {R"({"a":1,})", {{9, "Trailing comma disallowed in object"}}},
        {R"({"a" 1})", {{3, "Expected ':' separating key and value"}}},
        {R"({"a":})",
         {{3, "Unrecognised leading character"}, {3, "Object value expected for key: a"}}},
        {"{1:2}", {{3, "Object key string expected"}}},
        {"[1", {{11, "End of input while parsing array"}}},
        {R"({"a":1)", {{11, "End of input while parsing object"}}},
        {"", {{11, "Unexpected end of string"}}},
        {"tru", {{3, "Expected 'true'"}}},
        {"[fals]", {{3, "Expected 'false'"}, {3, "Expected value while parsing array"}}},
        {"nul", {{3, "Expected 'null'"}}},
        {QString(), {{12, "Input was 'nil'"}}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text.toStdString());
        JQJsonParser parser;
        EXPECT_FALSE(parser.fragmentWithString(text));
        EXPECT_EQ(traceOf(parser), expected);
    }
}

TEST(JQJsonParser, BareScalarsAreFragmentsButNotObjects)
{
    // objectWithString refuses a lone scalar with code 4, whose text says the fragment itself was
    // valid. fragmentWithString on the same parser then succeeds and empties the trace.
    for (const QString text : {"42", "\"s\"", "true", "null"}) {
        SCOPED_TRACE(text.toStdString());
        JQJsonParser parser;
        EXPECT_FALSE(parser.objectWithString(text));
        EXPECT_EQ(traceOf(parser), (Trace{{4, "Valid fragment, but not JSON"}}));
        EXPECT_TRUE(parser.fragmentWithString(text));
        EXPECT_TRUE(parser.errorTrace().isEmpty());
    }
}

TEST(JQJsonParser, TraceChainsEachErrorToTheOneBeforeAndTellsItsObserver)
{
    JQJsonParser parser;
    int changes = 0;
    // The observer counts trace changes. The failing parse adds two errors and two calls, and the
    // next success clears the trace for a third call. A success on an already empty trace adds no
    // call.
    parser.setErrorTraceObserver([&changes] { ++changes; });
    EXPECT_FALSE(parser.objectWithString(R"({"a":})"));
    ASSERT_EQ(parser.errorTrace().size(), 2);
    EXPECT_EQ(changes, 2);
    // The last, outermost error holds the first under underlyingErrorKey. The innermost has no
    // such key, so the chain ends there.
    const Error& outer = parser.errorTrace().last();
    EXPECT_EQ(outer.domain(), QStringLiteral("org.quorvel.JSON.ErrorDomain"));
    EXPECT_EQ(outer.userInfo().value(Error::underlyingErrorKey).value<Error>(),
              parser.errorTrace().first());
    EXPECT_FALSE(parser.errorTrace().first().userInfo().contains(Error::underlyingErrorKey));

    EXPECT_TRUE(parser.objectWithString("[]"));
    EXPECT_TRUE(parser.errorTrace().isEmpty());
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(parser.objectWithString("[]"));
    EXPECT_EQ(changes, 3);
}

TEST(JQJsonParser, NestingStopsAtTheLimitOrTheCeiling)
{
    struct Case {
        unsigned maxDepth;
        int levels;
        bool parses;
    };
    // With any limit, exactly maxDepth levels parse and one more level fails. maxDepth 0 leaves
    // json::nestingCeiling as the only limit, and a maxDepth of 5000 still refuses ceiling + 1
    // levels.
    const unsigned ceiling = json::nestingCeiling;
    const std::vector<Case> cases = {
        {512, 512, true},
        {512, 513, false},
        {0, int(ceiling), true},
        {0, int(ceiling) + 1, false},
        {5000, int(ceiling) + 1, false},
        {3, 3, true},
        {3, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "maxDepth " << c.maxDepth << ", " << c.levels << " levels");
        JQJsonParser parser;
        parser.setMaxDepth(c.maxDepth);
        EXPECT_EQ(parser.objectWithString(nested(c.levels)).has_value(), c.parses);
        if (!c.parses) {
            // The innermost entry of a refused parse is code 7, "Nested too deep".
            EXPECT_EQ(traceOf(parser).front(), (std::pair<long, QString>{7, "Nested too deep"}));
        }
    }
}

TEST(JQJsonParser, TheDeepestInputFitsASmallStack)
{
    // runOnSmallStack must report true, so both the deepest accepted input and a far deeper
    // refused one must fit that stack.
    const bool finished = jsontest::runOnSmallStack([] {
        JQJsonParser parser;
        parser.setMaxDepth(0);
        EXPECT_TRUE(parser.objectWithString(nested(json::nestingCeiling)));
        // For 100000 unclosed brackets, the trace holds the code 7 error plus one entry per opened
        // level, ceiling + 1 entries in all.
        EXPECT_FALSE(parser.objectWithString(QString(100000, QLatin1Char('['))));
        EXPECT_EQ(parser.errorTrace().first().code(), 7);
        EXPECT_EQ(parser.errorTrace().size(), qsizetype(json::nestingCeiling) + 1);
    });
    EXPECT_TRUE(finished);
}

} // namespace
