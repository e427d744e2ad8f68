// The value model: objects keep their first order and replace in place, lookups work past the
// index threshold, equality ignores member order, and destroying any depth is safe.
#include "JsonDebugText.h"
#include "SmallStack.h"

#include "sharing/json/Foreign.h"
#include "sharing/json/Object.h"

#include <gtest/gtest.h>

namespace {

// Each size runs the same edits: replacing key 1 keeps its slot, while removing key 0 and
// inserting it again moves it to the end. For size 3 the keys go 0,1,2, then 1,2, then 1,2,0, so
// the size is unchanged, key 1 is first and key 0 is last.
TEST(JsonObject, KeepsFirstOrderAndReplacesInPlaceAtEverySize)
{
    for (const int size : {3, 8, 9, 200}) {
        SCOPED_TRACE(size);
        json::Object object;
        for (int at = 0; at < size; ++at)
            object.insert(QString::number(at), at);
        object.insert(QStringLiteral("1"), "replaced");
        object.remove(QStringLiteral("0"));
        object.insert(QStringLiteral("0"), "last");
        ASSERT_EQ(object.size(), size);
        EXPECT_EQ(object.keys().first(), QStringLiteral("1"));
        EXPECT_EQ(object.keys().last(), QStringLiteral("0"));
        EXPECT_EQ(object.value(QStringLiteral("1")), json::Value("replaced"));
        EXPECT_EQ(object.value(QString::number(size - 1)), json::Value(size - 1));
        EXPECT_EQ(object.value(QStringLiteral("0")), json::Value("last"));
        EXPECT_FALSE(object.contains(QStringLiteral("missing")));
    }
}

TEST(JsonValue, EqualityAndAccessByKind)
{
    // The id carries both its text and its double, and the comparison just below uses the same
    // text with a double of 0 and the members in reverse order, yet is expected to be equal.
    const json::Value reply =
        json::Object{{"id", json::Number("10150146071791729", 1.0150146071791729e16)},
                     {"tags", json::Array{"a", true, nullptr}}};
    EXPECT_EQ(reply, (json::Value(json::Object{{"tags", json::Array{"a", true, nullptr}},
                                               {"id", json::Number("10150146071791729", 0)}})));
    // Here id is the plain integer 1, whose text differs from the long id, so the values must
    // differ.
    EXPECT_NE(reply,
              (json::Value(json::Object{{"id", 1}, {"tags", json::Array{"a", true, nullptr}}})));
    EXPECT_EQ(reply["id"].number()->text(), "10150146071791729");
    EXPECT_EQ(reply["tags"][0].toString(), QStringLiteral("a"));
    EXPECT_TRUE(reply["tags"][1].toBool());
    EXPECT_TRUE(reply["tags"][2].isNull());
    // Index 3 is past the three-element array but reads as null rather than failing. A missing key
    // reads as null too, and a key applied to an array falls back to the given default of -1.
    EXPECT_TRUE(reply["tags"][3].isNull());
    EXPECT_TRUE(reply["missing"].isNull());
    EXPECT_EQ(reply["tags"]["x"].toDouble(-1), -1);
    EXPECT_TRUE(json::Value("text").isString());
    // Built from a double or an int, a value must equal a Number whose text is the plain printed
    // form, "1.5" or "1".
    EXPECT_EQ(json::Value(1.5), json::Value(json::Number("1.5", 1.5)));
    EXPECT_EQ(json::Value(1), json::Value(json::Number("1", 1)));

    const json::Value date = json::Foreign(QStringLiteral("QDateTime"));
    EXPECT_EQ(date, date);
    // Foreign values compare by identity: the same value equals itself, but a second Foreign with
    // the same type name does not.
    EXPECT_NE(date, json::Value(json::Foreign(QStringLiteral("QDateTime"))));
    EXPECT_EQ(date.typeName(), QStringLiteral("QDateTime"));
}

TEST(JsonValue, AnyDepthIsDestroyedOnASmallStack)
{
    // 200000 alternating array and object levels are built. Releasing them must not take stack per
    // level, or the 512 KB thread would overflow and runOnSmallStack would not report a finished
    // run.
    const bool finished = jsontest::runOnSmallStack([] {
        json::Value deep = json::Array();
        for (int level = 0; level < 200000; ++level)
            deep =
                level % 2 ? json::Value(json::Array{deep}) : json::Value(json::Object{{"k", deep}});
        // The top level (199999) is odd, so it is an Array whose element 0 is the Object built at
        // level 198998's successor, 199998. Holding that element keeps it alive after the outer
        // array is released, and it must still read as an object.
        const json::Value shared = deep[0];
        deep = json::Value();
        EXPECT_TRUE(shared.isObject());
    });
    EXPECT_TRUE(finished);
}

} // namespace
