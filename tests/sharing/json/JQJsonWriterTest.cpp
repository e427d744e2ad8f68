// The string writer, the facade and the categories: layout, escaping, values JSON cannot hold,
// JSON stand-ins of foreign values, nesting limits and round trips through the parser.
#include "JsonDebugText.h"
#include "SmallStack.h"

#include "sharing/json/Foreign.h"
#include "sharing/json/JQJSON.h"
#include "sharing/json/Object.h"
#include "sharing/json/ObjectJQJSON.h"
#include "sharing/json/StringJQJSON.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Starts from one empty array and wraps it levels - 1 times, so nestedArrays(3) is [[[]]]. Both 0
// and 1 give [].
json::Value nestedArrays(unsigned levels)
{
    json::Value value = json::Array();
    for (unsigned level = 1; level < levels; ++level)
        value = json::Array{value};
    return value;
}

json::Value date()
{
    return json::Foreign(QStringLiteral("QDateTime"));
}

// A foreign value whose stand-in is the given value.
json::Value proxying(json::Value proxy)
{
    return json::Foreign(QStringLiteral("Proxy"), [proxy] { return proxy; });
}

// Each trace entry as "code description", in trace order.
QStringList descriptionsOf(const JQJsonBase& component)
{
    QStringList descriptions;
    for (const Error& error : component.errorTrace())
        descriptions.append(QString::number(error.code()) + QLatin1Char(' ') +
                            error.localizedDescription());
    return descriptions;
}

TEST(JQJsonWriter, WritesEachLayout)
{
    const json::Value sample = json::Object{{"b", 1}, {"a", json::Array{true}}};
    struct Case {
        const char* name;
        json::Value value;
        bool sortKeys;
        bool humanReadable;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"sorted and readable", sample, true, true,
         "{\n  \"a\" : [\n    true\n  ],\n  \"b\" : 1\n}"},
        {"compact in insertion order", sample, false, false, R"({"b":1,"a":[true]})"},
        {"empty array", json::Array(), false, false, "[]"},
        {"empty array, readable", json::Array(), true, true, "[]"},
        {"empty object, readable", json::Object(), true, true, "{}"},
        {"empty inside, readable", json::Object{{"a", json::Array()}}, false, true,
         "{\n  \"a\" : []\n}"},
        {"scalars", json::Array{nullptr, false, 2.5, -7, "x"}, false, false,
         R"([null,false,2.5,-7,"x"])"},
        {"escapes", json::Array{QStringLiteral("\"\\/\b\f\n\r\t\x01\u00E9")}, false, false,
         "[\"\\\"\\\\/\\b\\f\\n\\r\\t\\u0001\u00E9\"]"},
        {"stand-ins", json::Array{proxying(proxying("when"))}, false, false, R"(["when"])"},
        {"exact number text",
         json::Array{json::Number("12345678901234567891", 1.2345678901234567e19)}, false, false,
         "[12345678901234567891]"},
        {"lenient number text", json::Array{json::Number("1e", 1), json::Number("-", 0)}, false,
         false, "[1,0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JQJsonWriter writer;
        writer.setSortKeys(c.sortKeys);
        writer.setHumanReadable(c.humanReadable);
        EXPECT_EQ(writer.stringWithObject(c.value), c.expected);
    }
}

TEST(JQJsonWriter, RefusesWhatJsonCannotHold)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        json::Value value;
        QStringList trace;
    };
    const std::vector<Case> cases = {
        {"a date in an object",
         json::Object{{"when", date()}},
         {"1 JSON serialisation not supported for QDateTime",
          "1 Unsupported value for key when in object"}},
        {"NaN in an array", json::Array{nan}, {"1 JSON serialisation not supported for nan"}},
        {"infinity in an object",
         json::Object{{"x", json::Array{-infinity}}},
         {"1 JSON serialisation not supported for -inf",
          "1 Unsupported value for key x in object"}},
        {"a scalar", 42, {"4 Not valid type for JSON"}},
        {"a stand-in that is a scalar", proxying("text"), {"4 Not valid type for JSON"}},
        {"a stand-in that is null",
         proxying(proxying(json::Value())),
         {"4 Not valid type for JSON"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JQJsonWriter writer;
        EXPECT_FALSE(writer.stringWithObject(c.value));
        EXPECT_EQ(descriptionsOf(writer), c.trace);
    }
}

TEST(JQJsonWriter, AStandInThatNeverEndsIsRefused)
{
    // Each stand-in is a new foreign value offering another: the chain has no end.
    std::function<json::Value()> another;
    another = [&another] { return json::Value(json::Foreign(QStringLiteral("Endless"), another)); };
    JQJsonWriter writer;
    EXPECT_FALSE(writer.stringWithFragment(json::Array{another()}));
    EXPECT_EQ(descriptionsOf(writer),
              QStringList{"1 JSON serialisation not supported for Endless"});
    EXPECT_FALSE(writer.stringWithObject(another()));
    EXPECT_EQ(descriptionsOf(writer), QStringList{"4 Not valid type for JSON"});
}

TEST(JQJsonWriter, NestingStopsAtTheLimitOrTheCeiling)
{
    struct Case {
        unsigned maxDepth;
        unsigned levels;
        bool writes;
    };
    // The rules match the parser's: maxDepth levels are written, and one more level fails. Here
    // the trace holds a single code 7 entry, and maxDepth 0 leaves only the ceiling.
    const std::vector<Case> cases = {
        {512, 512, true},
        {512, 513, false},
        {0, json::nestingCeiling, true},
        {0, json::nestingCeiling + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "maxDepth " << c.maxDepth << ", " << c.levels << " levels");
        JQJsonWriter writer;
        writer.setMaxDepth(c.maxDepth);
        EXPECT_EQ(writer.stringWithObject(nestedArrays(c.levels)).has_value(), c.writes);
        if (!c.writes) {
            EXPECT_EQ(descriptionsOf(writer), QStringList{"7 Nested too deep"});
        }
    }
}

TEST(JQJsonWriter, TheDeepestValueIsWrittenOnASmallStack)
{
    // The value is built outside the small stack and captured by reference, so only the writing
    // runs on that stack.
    const json::Value deepest = nestedArrays(json::nestingCeiling);
    const bool finished = jsontest::runOnSmallStack([&deepest] {
        JQJsonWriter writer;
        writer.setMaxDepth(0);
        // Readable layout makes the writer produce indentation for every level. One more wrapping
        // array must still be refused.
        writer.setHumanReadable(true);
        EXPECT_TRUE(writer.stringWithObject(deepest));
        EXPECT_FALSE(writer.stringWithObject(json::Array{deepest}));
    });
    EXPECT_TRUE(finished);
}

TEST(JQJsonWriter, RepliesRoundTripToTheSameText)
{
    // The replies mix escapes, a fractional number, -0.0, an exponent, a 23-digit integer, empty
    // containers and an empty key.
    const QStringList replies = {
        R"({"id":"10150146071791729","name":"Caf\u00e9 \"Z\" \\ /","photos":[{"w":720,"h":540.5}],"more":null})",
        R"([[],{},[{}],"\u0001\n",-0.0,1E-7,12345678901234567890123])",
        R"({"a":{"b":{"c":[true,false,null]}},"":""})",
    };
    for (const QString& reply : replies) {
        SCOPED_TRACE(reply.toStdString());
        // Parse, write compactly and parse again; the two values must match. A parse of the sorted
        // readable form must match as well.
        const std::optional<json::Value> value = StringJQJSON::JSONValue(reply);
        ASSERT_TRUE(value);
        const std::optional<QString> written = ObjectJQJSON::JSONRepresentation(*value);
        ASSERT_TRUE(written);
        EXPECT_EQ(StringJQJSON::JSONValue(*written), value);
        JQJsonWriter readable;
        readable.setHumanReadable(true);
        readable.setSortKeys(true);
        EXPECT_EQ(StringJQJSON::JSONValue(*readable.stringWithObject(*value)), value);
    }
}

TEST(JQJSON, HandsOnTheComponentsTraceAndItsOutermostError)
{
    JQJSON facade;
    // The facade's default maxDepth is 512.
    EXPECT_EQ(facade.maxDepth(), 512u);
    Error error;
    // The Error out-parameter receives the last, outermost trace entry, and the facade's trace is
    // the parser's own.
    EXPECT_FALSE(facade.objectWithString(R"({"a":})", &error));
    EXPECT_EQ(facade.errorTrace(), facade.jsonParser().errorTrace());
    EXPECT_EQ(error, facade.errorTrace().last());
    EXPECT_EQ(error.localizedDescription(), QStringLiteral("Object value expected for key: a"));

    // Without the fragment flag, a scalar fails with code 4; with true, the same text parses.
    EXPECT_FALSE(facade.objectWithString("7", false, &error));
    EXPECT_EQ(error.code(), 4);
    EXPECT_TRUE(facade.objectWithString("7", true, &error));

    // Writer errors come through the same out-parameter. Passing true lets a bare string be
    // written as a fragment.
    EXPECT_FALSE(facade.stringWithObject(json::Array{date()}, &error));
    EXPECT_EQ(error.localizedDescription(),
              QStringLiteral("JSON serialisation not supported for QDateTime"));
    EXPECT_EQ(facade.stringWithObject("x", true, &error), QStringLiteral("\"x\""));

    // setMaxDepth reaches both the parser and the writer, so three levels now fail to write with
    // code 7. setSortKeys likewise reaches the writer.
    facade.setMaxDepth(2);
    EXPECT_EQ(facade.jsonParser().maxDepth(), 2u);
    EXPECT_EQ(facade.jsonWriter().maxDepth(), 2u);
    EXPECT_FALSE(facade.stringWithObject(nestedArrays(3), &error));
    EXPECT_EQ(error.code(), 7);
    facade.setSortKeys(true);
    EXPECT_EQ(facade.stringWithObject(json::Object{{"b", 1}, {"a", 2}}),
              QStringLiteral(R"({"a":2,"b":1})"));
}

TEST(JQJSONCategories, ObjectsOnlyUnlessAFragmentIsAskedFor)
{
    EXPECT_EQ(StringJQJSON::JSONValue("[1]"), json::Value(json::Array{1}));
    EXPECT_FALSE(StringJQJSON::JSONValue("1"));
    EXPECT_EQ(StringJQJSON::JSONFragmentValue("1"), json::Value(1));
    EXPECT_FALSE(StringJQJSON::JSONFragmentValue("[1,]"));
    EXPECT_EQ(ObjectJQJSON::JSONRepresentation(json::Array{1}), QStringLiteral("[1]"));
    EXPECT_FALSE(ObjectJQJSON::JSONRepresentation(1));
    EXPECT_EQ(ObjectJQJSON::JSONFragment(1), QStringLiteral("1"));
    EXPECT_FALSE(ObjectJQJSON::JSONFragment(date()));
}

} // namespace
