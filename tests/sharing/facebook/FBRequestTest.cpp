// The sign-in URL serialiser: the joiner after the base, the escapes of values (only letters,
// digits and "-._~" stay), keys left as they are, pictures and data left out whatever the method.
#include "sharing/facebook/FBRequest.h"
#include "support/QtPrinters.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Each case pairs a base, a parameter map and the exact address expected. The joiner is "?" when
// the base has no query and "&" when it has one, and it is written even for an empty map, so no
// parameters still leaves a trailing "?" or "&".
TEST(FBRequestTest, SerializesBaseAndEscapedPairs)
{
    const QString dialog = "https://m.example.com/dialog/oauth";
    struct Case {
        QString base;
        QVariantMap params;
        QString expected;
    };
    // QVariantMap iterates in key order, so "type" given before "client_id" still comes out after
    // it. The odd key "redirect uri&=" passes through raw, with its space, "&" and "=", while its
    // value's ":" and "/" are escaped. An empty value still gives "empty=".
    const Case cases[] = {
        {dialog, {}, dialog + "?"},
        {dialog + "?sdk=ios", {}, dialog + "?sdk=ios&"},
        {dialog + "?sdk=ios", {{"display", "touch"}}, dialog + "?sdk=ios&display=touch"},
        {dialog,
         {{"type", "user_agent"}, {"client_id", "813406295517340"}},
         dialog + "?client_id=813406295517340&type=user_agent"},
        {dialog, {{"v", "AZaz09-_.~"}}, dialog + "?v=AZaz09-_.~"},
        {dialog, {{"v", "a b&c=d/e:f,g%h"}}, dialog + "?v=a%20b%26c%3Dd%2Fe%3Af%2Cg%25h"},
        {dialog,
         {{"v", "!*'();:@&=+$,/?%#[]"}},
         dialog + "?v=%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D"},
        {dialog, {{"v", "\"<>\\^`{|}"}}, dialog + "?v=%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {dialog, {{"v", QString::fromUtf8("é€")}}, dialog + "?v=%C3%A9%E2%82%AC"},
        {dialog,
         {{"redirect uri&=", "fb1://authorize"}},
         dialog + "?redirect uri&==fb1%3A%2F%2Fauthorize"},
        {dialog,
         {{"scope", "photo_upload,user_photos"}, {"empty", ""}},
         dialog + "?empty=&scope=photo_upload%2Cuser_photos"},
    };
    // The expected address is streamed on failure so a failing case can be told apart inside the
    // loop.
    for (const Case& c : cases)
        EXPECT_EQ(FBRequest::serializeURL(c.base, c.params), c.expected)
            << c.expected.toStdString();
}

TEST(FBRequestTest, LeavesOutPicturesAndDataWhateverTheMethod)
{
    QImage picture(2, 2, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const QVariantMap params{{"picture", picture},
                             {"source", QByteArray("\xff\xd8 jpeg bytes")},
                             {"message", "hi there"}};
    // Both methods give the same address: the QImage under "picture" and the QByteArray under
    // "source" are dropped, and only the text "message" is written, its space as %20.
    for (const QString method : {"GET", "POST"})
        EXPECT_EQ(FBRequest::serializeURL("https://graph.example.com/me/feed", params, method),
                  "https://graph.example.com/me/feed?message=hi%20there");
    // With data as the only parameter nothing is left to write, yet the "?" joiner is still
    // appended; this call uses the default method.
    EXPECT_EQ(
        FBRequest::serializeURL("https://graph.example.com/me", {{"source", QByteArray("x")}}),
        "https://graph.example.com/me?");
}

} // namespace
