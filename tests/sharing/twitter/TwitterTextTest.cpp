// Cutting texts to the service's length: in UTF-16 units, never inside a surrogate pair; a tweet
// with a link gives up text, never link.
#include "sharing/twitter/TwitterText.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(TwitterTextTest, CutsAtACharacterBoundary)
{
    // The emoji is a surrogate pair, so QString::size counts it as 2 units.
    const QString emoji = QString::fromUtf8("😀");
    // For example, 139 a's plus the emoji is 141 units, and a cut at 140 would split the pair, so
    // the whole emoji is dropped and 139 units remain. With 138 a's the emoji ends exactly at 140.
    const std::vector<std::tuple<QString, qsizetype, QString>> cases{
        {"short", 140, "short"},
        {QString(141, 'x'), 140, QString(140, 'x')},
        {QString(139, 'a') + emoji, 140, QString(139, 'a')},
        {QString(138, 'a') + emoji + "b", 140, QString(138, 'a') + emoji},
        {QString(138, 'a') + emoji + emoji, 140, QString(138, 'a') + emoji},
        {QString(137, 'a') + emoji + emoji, 140, QString(137, 'a') + emoji},
        {emoji, 1, ""},
        {"abc", 0, ""},
    };
    for (const auto& [text, limit, expected] : cases)
        EXPECT_EQ(TwitterText::cutToLength(text, limit), expected)
            << text.size() << " cut to " << limit;
}

TEST(TwitterTextTest, ShortensTheTextSoThatTheLinkFits)
{
    const QString link = QStringLiteral("https://pic.example/abc123"); // 26 units
    const QString emoji = QString::fromUtf8("😀");
    struct Case {
        const char* name;
        QString text;
        QString link;
        QString expected;
    };
    // The text gets 140 minus the 26-unit link minus one space, which is 113 units. Here e with a
    // combining accent, repeated 113 times, is 226 units but composes to 113 é, which fits. A
    // 139-unit link leaves no room for a space and text, so the text is dropped; with no link, the
    // text alone is cut to 140.
    const std::vector<Case> cases{
        {"both fit", "A beach", link, "A beach " + link},
        {"exactly 140", QString(113, 'x'), link, QString(113, 'x') + " " + link},
        {"text shortened", QString(200, 'x'), link, QString(113, 'x') + " " + link},
        {"measured once composed", QString("e\u0301").repeated(113), link,
         QString("\u00e9").repeated(113) + " " + link},
        {"a pair at the cut", QString(112, 'a') + emoji, link, QString(112, 'a') + " " + link},
        {"no text", "", link, link},
        {"a link that fills the tweet", "A beach", QString(139, 'l'), QString(139, 'l')},
        {"no link", QString(150, 'x'), "", QString(140, 'x')},
    };
    for (const Case& c : cases) {
        const QString tweet = TwitterText::withLink(c.text, c.link, 140);
        EXPECT_EQ(tweet, c.expected) << c.name;
        // The bound is checked apart from the exact text, so every row also proves the 140 limit.
        EXPECT_LE(tweet.size(), 140) << c.name;
    }
}

} // namespace
