/*
 * Checks text measuring: the free functions give the same size as a StyledText with the same font
 * and text, a narrower width gives taller text, a missing font or empty text measures zero, and a
 * trailing line break adds no height.
 */
#include "kit/Geometrics.h"

#include <QFont>
#include <gtest/gtest.h>

TEST(Geometrics, PlainStringMeasuresLikeItsStyledText)
{
    const QFont font("Open Sans", 13);
    StyledText styled;
    styled.font = font;
    styled.text = "Remove what should go";
    EXPECT_EQ(Geometrics::sizeForWidth(styled.text, 80, StyledText::kUnlimited, font),
              styled.sizeForWidth(80, StyledText::kUnlimited));
    EXPECT_GT(Geometrics::heightForWidth(styled.text, 40, font),
              Geometrics::heightForWidth(styled.text, 400, font));
}

TEST(Geometrics, NoFontOrEmptyTextGivesZeroSize)
{
    EXPECT_EQ(Geometrics::sizeForWidth("text", 100, 100, std::nullopt), QSizeF());
    EXPECT_EQ(Geometrics::widthForHeight("", 20, QFont()), 0.0);
}

TEST(Geometrics, TrailingLineBreakAddsNoHeight)
{
    const QFont font("Open Sans", 13);
    EXPECT_EQ(Geometrics::heightForWidth("one line\n", 300, font),
              Geometrics::heightForWidth("one line", 300, font));
}
