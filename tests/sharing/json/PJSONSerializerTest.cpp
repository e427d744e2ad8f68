// The byte serializers: what each kind becomes, what cannot be written, and the filtering
// serializer's conversions.
#include "JsonDebugText.h"

#include "sharing/json/Foreign.h"
#include "sharing/json/PFilteringJSONSerializer.h"
#include "sharing/json/PJSONDeserializer.h"
#include "sharing/json/PJSONSerializedData.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Returns the bytes, or "error: " plus the description, so successes and failures compare against
// one table.
QByteArray serialized(PJSONSerializer& serializer, const json::Value& value)
{
    Error error;
    const std::optional<QByteArray> bytes = serializer.serializeObject(value, &error);
    return bytes ? *bytes : "error: " + error.localizedDescription().toUtf8();
}

// A Foreign value, which the plain serializer cannot write.
json::Value date()
{
    return json::Foreign(QStringLiteral("QDateTime"));
}

TEST(PJSONSerializer, WritesEachKindOrSaysWhatItCannot)
{
    const std::vector<std::pair<json::Value, QByteArray>> cases = {
        {nullptr, "null"},
        {json::Array{true, false, 0, 1, -2.5}, "[true,false,0,1,-2.5]"},
        {QStringLiteral("\"/\\\b\t\n\f\r\x01\u00E9"),
         "\"\\\"\\/\\\\\\b\\t\\n\\f\\r\\u0001\xC3\xA9\""},
        {json::Object{{"b", json::Object()}, {"a", json::Array()}}, R"({"b":{},"a":[]})"},
        {json::Array{PJSONSerializedData(R"({"ready":1})").value(), 2}, R"([{"ready":1},2])"},
        {json::Number("1e", 1), "1"},
        {date(), "error: Cannot serialize data of type 'QDateTime'"},
        {json::Array{1, date()}, "error: Could not serialize object 'QDateTime'"},
        {json::Object{{"x", std::numeric_limits<double>::infinity()}},
         "error: Could not serialize object 'number'"},
        {std::numeric_limits<double>::quiet_NaN(), "error: Cannot serialize data of type 'number'"},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(jsontest::debugText(value).toStdString());
        // Each case gets a fresh serializer, so an earlier failure cannot carry over.
        PJSONSerializer serializer = PJSONSerializer::serializer();
        EXPECT_EQ(serialized(serializer, value), expected);
    }
    // A default-constructed serializer refuses a Foreign value too, whether or not an Error is
    // passed, with code -1.
    EXPECT_EQ(PJSONSerializer().serializeObject(date()).has_value(), false);
    Error error;
    EXPECT_FALSE(PJSONSerializer().serializeObject(date(), &error));
    EXPECT_EQ(error.domain(), QStringLiteral("TODO_DOMAIN"));
    EXPECT_EQ(error.code(), -1);
}

TEST(PJSONSerializer, WhatItWritesReadsBackTheSame)
{
    // The value mixes every escape, an astral character, -0.001 and a 17-digit integer. The bytes
    // must read back equal under json::Value's comparison.
    const json::Value value = json::Object{
        {"name", QStringLiteral("a \"quoted\" / back\\slash\ttab \u00E9 \U0001F600 \x01")},
        {"list",
         json::Array{json::Array{}, json::Object{{"k", nullptr}}, -0.001, 12345678901234567LL}},
    };
    const std::optional<QByteArray> bytes = PJSONSerializer().serializeObject(value);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(PJSONDeserializer().deserialize(*bytes), value);
}

TEST(PFilteringJSONSerializer, TheFirstTestWithAConversionDecides)
{
    // Tests run in order, and the first whose name has a converter decides. "missing" has no
    // converter, so strings fall through to "upper". "unwritable" maps numbers to a Foreign value,
    // yet the {"n":7} case expects 7 to be written unchanged.
    PFilteringJSONSerializer serializer;
    serializer.setTests({
        [](const json::Value& v) {
            return v.isForeign() ? std::optional<QString>("date") : std::nullopt;
        },
        [](const json::Value& v) {
            return v.isString() ? std::optional<QString>("missing") : std::nullopt;
        },
        [](const json::Value& v) {
            return v.isString() ? std::optional<QString>("upper") : std::nullopt;
        },
        [](const json::Value& v) {
            return v.isNumber() ? std::optional<QString>("unwritable") : std::nullopt;
        },
    });
    serializer.setConvertersByName({
        {"date",
         [](const json::Value&) {
             // A QByteArray conversion is written verbatim, so it must carry its own quotes.
             return PFilteringJSONSerializer::Conversion(QByteArray("\"2013-05-01\""));
         }},
        {"upper",
         [](const json::Value& v) {
             // A Value conversion is serialized in the usual way, here as an upper-cased string.
             return PFilteringJSONSerializer::Conversion(json::Value(v.toString().toUpper()));
         }},
        {"unwritable",
         [](const json::Value&) { return PFilteringJSONSerializer::Conversion(date()); }},
    });
    const std::vector<std::pair<json::Value, QByteArray>> cases = {
        {date(), R"("2013-05-01")"},
        {json::Array{"abc", date(), true}, R"(["ABC","2013-05-01",true])"},
        {json::Object{{"n", 7}}, R"({"n":7})"},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(jsontest::debugText(value).toStdString());
        EXPECT_EQ(serialized(serializer, value), expected);
    }
}

} // namespace
