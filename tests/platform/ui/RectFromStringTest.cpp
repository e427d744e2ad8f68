// Rectangles read from text: the forms data files use, and everything else reading as empty.
#include "platform/ui/RectFromString.h"

#include <gtest/gtest.h>

namespace {

using geo::Rect;

TEST(RectFromStringTest, ReadsTheBracedFormAndNothingElse)
{
    // The cases show whitespace around any token, a leading plus sign, exponents and numbers such
    // as .25 or 2. are accepted; anything else, including extra text or NaN, gives the empty Rect.
    const struct {
        const char* text;
        Rect expected;
    } cases[] = {
        {"{{670, 359},{340,110}}", Rect(670, 359, 340, 110)},
        {"{{968,420},{74,6}}", Rect(968, 420, 74, 6)},
        {"  { { 1.5 , -2 } , { 3e2 , .25 } }  ", Rect(1.5, -2, 300, 0.25)},
        {"{{+1,2.},{3,4}}", Rect(1, 2, 3, 4)},
        {"{{0,0},{-5,7}}", Rect(0, 0, -5, 7)},
        {"", Rect()},
        {"garbage", Rect()},
        {"{{1,2},{3}}", Rect()},
        {"{{1,2},{3,4},{5,6}}", Rect()},
        {"{1,2,3,4}", Rect()},
        {"{{1,2},{3,4}} trailing", Rect()},
        {"{{1,2},{3,x}}", Rect()},
        {"{{1 2},{3,4}}", Rect()},
        {"{{nan,2},{3,4}}", Rect()},
    };
    // The text is added to each failure message so that the failing case can be seen.
    for (const auto& c : cases)
        EXPECT_EQ(geo::rectFromString(QString::fromUtf8(c.text)), c.expected) << c.text;
}

} // namespace
