// Base64 as the application reads and writes it: RFC 4648 vectors, skipped characters, the first
// "=" ending the text, and the line-wrap rule.
#include "platform/foundation/DataBase64.h"

#include <gtest/gtest.h>

namespace {

using DataBase64::base64EncodingWithLineLength;
using DataBase64::dataWithBase64EncodedString;

TEST(DataBase64Test, RfcVectorsBothWays)
{
    const std::vector<std::pair<QByteArray, QString>> vectors{
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {QByteArray("\xff\xfe\x00\x01", 4), "//4AAQ=="},
    };
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(base64EncodingWithLineLength(bytes, 0), text) << text.toStdString();
        EXPECT_EQ(dataWithBase64EncodedString(text), bytes) << text.toStdString();
    }
}

TEST(DataBase64Test, DecodingSkipsForeignCharactersAndStopsAtTheFirstPad)
{
    const std::vector<std::pair<QString, QByteArray>> cases{
        {"Zm9v\nYmFy", "foobar"},        // line breaks are skipped
        {" Zm 9v\tYm\r\nFy ", "foobar"}, // spaces and tabs too
        {"Zm9*v!Ym-Fy", "foobar"},       // and anything outside the alphabet
        {"Zm9vYmE=Zm9v", "fooba"},       // the first "=" ends decoding
        {"Zm8=", "fo"},                  // "=" after three characters: two bytes
        {"Zg=", "f"},                    // after two: one byte
        {"Z=", ""},                      // after one: nothing
        {"Zm9vYg", "foo"},               // a partial group without "=" gives nothing
        {QString::fromUtf8("Zm9v\u00e9YmFy"), "foobar"}, // non-ASCII is outside the alphabet
    };
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(dataWithBase64EncodedString(text), bytes) << text.toStdString();
}

TEST(DataBase64Test, LineWrapping)
{
    const QByteArray bytes57(57, 'a'), bytes60(60, 'a');
    const QString text57 = base64EncodingWithLineLength(bytes57, 76);
    EXPECT_EQ(text57.size(), 77);
    EXPECT_TRUE(text57.endsWith('\n')) << "57 bytes: 76 characters and a trailing line feed";

    const QString text60 = base64EncodingWithLineLength(bytes60, 76);
    EXPECT_EQ(text60.indexOf('\n'), 76);
    EXPECT_EQ(text60.size(), 76 + 1 + 4) << "60 bytes: a line feed, then 4 more characters";
    EXPECT_FALSE(base64EncodingWithLineLength(bytes60, 0).contains('\n'));

    // A length that is not a multiple of four rounds up to the next one.
    EXPECT_EQ(base64EncodingWithLineLength("foobarfoobar", 5), "Zm9vYmFy\nZm9vYmFy\n");
    EXPECT_EQ(base64EncodingWithLineLength("foobar", 4), "Zm9v\nYmFy\n");
    EXPECT_EQ(dataWithBase64EncodedString(base64EncodingWithLineLength(bytes60, 8)), bytes60);
}

} // namespace
