// Cutting texts to the service's length: in UTF-16 units, never inside a surrogate pair.
#include "sharing/twitter/TwitterText.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(TwitterTextTest, CutsAtACharacterBoundary)
{
    const QString emoji = QString::fromUtf8("😀");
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
        EXPECT_EQ(TwitterText::cutToLength(text, limit), expected) << text.size() << " cut to " << limit;
}

} // namespace
