// The hole rule shared with the engine, and the plain emptiness scan.
#include "canvas/MaskRule.h"

#include <gtest/gtest.h>

namespace {

// Builds an opaque black 5x4 mask with one differing pixel at (3, 2), so each case tests the rule
// on one pixel.
QImage blackWithOnePixel(QColor pixel)
{
    QImage image(5, 4, QImage::Format_RGBA8888);
    image.fill(Qt::black);
    image.setPixelColor(3, 2, pixel);
    return image;
}

} // namespace

TEST(MaskRule, HoleThresholdMatchesTheEngine)
{
    struct Case {
        QColor pixel;
        bool hole;
        bool black;
    };
    // Each row gives the expected hole and emptiness results, and the comments give the channel
    // sum: 128 + 128 + 128 = 384 is no hole, while 129 + 128 + 128 = 385 is one. A single red unit
    // (1, 0, 0) already stops the mask from being black.
    const Case cases[] = {
        {QColor(0, 0, 0), false, true},
        {QColor(128, 128, 128), false, false}, // 384: a mark, but the engine keeps it
        {QColor(129, 128, 128), true, false},  // 385: a hole
        {QColor(255, 255, 255), true, false},
        {QColor(1, 0, 0), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixel.name().toStdString());
        const QImage mask = blackWithOnePixel(c.pixel);
        EXPECT_EQ(MaskRule::hasHole(mask), c.hole);
        EXPECT_EQ(MaskRule::isBlack(mask), c.black);
        // The 16-bit copy must give the same answer, so the hole threshold must not depend on the
        // pixel format.
        EXPECT_EQ(MaskRule::hasHole(mask.convertToFormat(QImage::Format_RGBA64)), c.hole);
    }
}

TEST(MaskRule, NullMaskHasNoHole)
{
    // A null image counts as black and as having no hole.
    EXPECT_FALSE(MaskRule::hasHole(QImage()));
    EXPECT_TRUE(MaskRule::isBlack(QImage()));
}
