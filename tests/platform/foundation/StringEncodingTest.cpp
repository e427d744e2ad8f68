// Text encodings: the names servers send, and bytes read in each encoding with bad bytes replaced.
#include "platform/foundation/StringEncoding.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each row pairs a charset name, as a server might send it, with the number it must map to;
// std::nullopt marks a name that maps to no encoding.
TEST(StringEncodingTest, IANANamesAndAliasesGiveTheirNumbers)
{
    struct Case {
        const char* name;
        std::optional<StringEncoding::Number> expected;
    };
    // The rows cover letter case, surrounding spaces (" utf8 "), aliases such as latin1 and utf8,
    // and one name whose number has no named constant, so lookup goes beyond the constants.
    const std::vector<Case> cases{
        {"utf-8", StringEncoding::UTF8},
        {"UTF-8", StringEncoding::UTF8},
        {" utf8 ", StringEncoding::UTF8},
        {"ISO-8859-1", StringEncoding::ISOLatin1},
        {"latin1", StringEncoding::ISOLatin1},
        {"us-ascii", StringEncoding::ASCII},
        {"windows-1252", StringEncoding::WindowsCP1252},
        {"Shift_JIS", StringEncoding::ShiftJIS},
        {"utf-16le", StringEncoding::UTF16LittleEndian},
        {"iso-8859-15", 0x8000020Fu},
        {"x-nope", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        // Labels any failure inside the loop with the row's name, so one failing name can be told
        // from the rest.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StringEncoding::fromIANACharsetName(QString::fromLatin1(c.name)), c.expected);
    }
}

TEST(StringEncodingTest, BytesAreReadInTheirEncodingAndBadOnesBecomeReplacementCharacters)
{
    // The expected text is written as UTF-8 bytes, so the test file holds only ASCII whatever
    // encoding is being read.
    struct Case {
        const char* name;
        QByteArray bytes;
        StringEncoding::Number encoding;
        QString expected;
    };
    // Decoding never fails outright: a high byte in ASCII, bad UTF-8 bytes and a Shift_JIS
    // character cut at the end each become U+FFFD, and number 999 falls back to Latin-1.
    const std::vector<Case> cases{
        {"utf-8", "caf\xc3\xa9", StringEncoding::UTF8, QString::fromUtf8("caf\xc3\xa9")},
        {"latin-1", "caf\xe9", StringEncoding::ISOLatin1, QString::fromUtf8("caf\xc3\xa9")},
        {"windows-1252 euro sign", "\x80 5", StringEncoding::WindowsCP1252,
         QString::fromUtf8("\xe2\x82\xac 5")},
        {"iso-8859-15 euro sign", "\xa4", 0x8000020Fu, QString::fromUtf8("\xe2\x82\xac")},
        {"shift-jis", "\x93\xfa\x96\x7b", StringEncoding::ShiftJIS,
         QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac")},
        {"utf-16 with its mark", QByteArray("\xff\xfeh\0i\0", 6), StringEncoding::Unicode, "hi"},
        {"ascii with a high byte", "a\xe9z", StringEncoding::ASCII,
         QString::fromUtf8("a\xef\xbf\xbdz")},
        {"bad utf-8 in the middle",
         "a\xff\xfe"
         "b",
         StringEncoding::UTF8,
         QString::fromUtf8("a\xef\xbf\xbd\xef\xbf\xbd"
                           "b")},
        {"shift-jis cut in a character", "a\x93", StringEncoding::ShiftJIS,
         QString::fromUtf8("a\xef\xbf\xbd")},
        {"unknown number reads as latin-1", "caf\xe9", 999, QString::fromUtf8("caf\xc3\xa9")},
        {"empty", "", StringEncoding::ShiftJIS, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StringEncoding::decode(c.bytes, c.encoding), c.expected);
    }
}

TEST(StringEncodingTest, ALongTextWithManyBadBytesIsReadWhole)
{
    QByteArray bytes;
    // Odd rounds append a two-byte character and even rounds one bad byte, so 20000 rounds give
    // 10000 of each.
    for (int i = 0; i < 20000; ++i)
        bytes += i % 2 ? "\x82\xa0" : "\xff"; // hiragana A, then a byte Shift_JIS never uses
    const QString text = StringEncoding::decode(bytes, StringEncoding::ShiftJIS);
    // One character per round shows that each bad byte yields exactly one U+FFFD and swallows none
    // of the good characters after it.
    EXPECT_EQ(text.size(), 20000);
    EXPECT_EQ(text.count(QChar(0xFFFD)), 10000);
    EXPECT_EQ(text.count(QChar(0x3042)), 10000);
}

} // namespace
