// Shortening texts to a width, from the end and from the middle.
#include "app/imageinfo/StringTLAdditions.h"

#include "kit/SkinFont.h"

#include <gtest/gtest.h>

namespace {

using namespace StringTLAdditions;

class StringTLAdditionsTest : public ::testing::Test {
protected:
    double widthOf(const QString& text) const { return metrics.horizontalAdvance(text); }
    // A text counts as fitting when its advance is at most the width minus kMargin, the same slack
    // the shortening functions are checked against below.
    bool fits(const QString& text, double width) const { return widthOf(text) <= width - kMargin; }

    QFontMetricsF metrics{SkinFont::font(12)};
    const QString text = QStringLiteral("IMG_20240517_Holiday_Beach_Panorama.jpg");
};

TEST_F(StringTLAdditionsTest, FromTheEndKeepsTheLongestPrefixThatFits)
{
    // Each width is well below the full text's advance, so every case must cut and append the
    // three dots.
    for (const double width : {60.0, 120.0, 200.0}) {
        const QString shortened = constrainedStringToWidth(text, width, metrics);
        ASSERT_TRUE(shortened.endsWith("...")) << width;
        // Dropping the three dots leaves the kept head, which must be an exact prefix of the
        // original.
        const QString kept = shortened.chopped(3);
        EXPECT_TRUE(text.startsWith(kept)) << width;
        EXPECT_TRUE(fits(shortened, width)) << width;
        // Proves the kept head is the longest possible: adding the next character of the original
        // before the dots must no longer fit.
        EXPECT_FALSE(fits(text.left(kept.size() + 1) + "...", width))
            << "one more character would not fit, " << width;
    }
    // The width is exactly the text's advance plus kMargin, so fits() holds with equality and the
    // text comes back untouched.
    EXPECT_EQ(constrainedStringToWidth(text, widthOf(text) + kMargin, metrics), text)
        << "a text that fits stays";
    // With a width too small even for the dots, the result is still the dots, not an empty string.
    EXPECT_EQ(constrainedStringToWidth(text, 1, metrics), "...") << "nothing fits";
    // An empty input stays empty rather than turning into dots.
    EXPECT_EQ(constrainedStringToWidth("", 1, metrics), "");
}

TEST_F(StringTLAdditionsTest, FromTheMiddleKeepsBothEnds)
{
    for (const double width : {80.0, 140.0}) {
        const QString shortened = constrainedStringInCenterToWidth(text, width, metrics);
        // The position of the dots splits the result into a head taken from the start of the text
        // and a tail taken from its end.
        const qsizetype dots = shortened.indexOf("...");
        ASSERT_GE(dots, 0) << width;
        EXPECT_TRUE(text.startsWith(shortened.left(dots))) << width;
        EXPECT_TRUE(text.endsWith(shortened.mid(dots + 3))) << width;
        EXPECT_TRUE(fits(shortened, width)) << width;
        // Head and tail lengths may differ by at most one character, so a head of 6 and a tail of
        // 7 passes but 5 and 7 fails.
        EXPECT_LE(std::abs(dots - (shortened.size() - dots - 3)), 1)
            << "balanced, " << shortened.toStdString();
    }
    EXPECT_EQ(constrainedStringInCenterToWidth(text, 1, metrics), "...");
    EXPECT_EQ(constrainedStringInCenterToWidth("", 1, metrics), "");
    // A short text given its own advance plus kMargin is returned whole, without dots.
    EXPECT_EQ(constrainedStringInCenterToWidth("ab", widthOf("ab") + kMargin, metrics), "ab");
}

TEST_F(StringTLAdditionsTest, PairsOfSurrogatesStayWhole)
{
    const QString faces = QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x81\xF0\x9F\x98\x82\xF0"
                                            "\x9F\x98\x83\xF0\x9F\x98\x84\xF0\x9F\x98\x85");
    // Widths from 5 upward in steps of 7 put the cut at many places inside the string, for both
    // the end cut and the middle cut.
    for (double width = 5; width < widthOf(faces); width += 7) {
        for (const QString& shortened : {constrainedStringToWidth(faces, width, metrics),
                                         constrainedStringInCenterToWidth(faces, width, metrics)}) {
            // isValidUtf16 fails if only one half of a surrogate pair is left at either side of a
            // cut.
            EXPECT_TRUE(shortened.isValidUtf16()) << width;
        }
    }
}

TEST_F(StringTLAdditionsTest, WillBeTruncated)
{
    const double full = widthOf(text);
    // Unlike fits(), no kMargin is subtracted here: one point below the full advance truncates,
    // while the exact advance does not.
    EXPECT_TRUE(willBeTruncatedForWidth(text, full - 1, metrics));
    EXPECT_FALSE(willBeTruncatedForWidth(text, full, metrics));
    // An empty text at width zero is not reported as truncated.
    EXPECT_FALSE(willBeTruncatedForWidth("", 0, metrics));
}

} // namespace
