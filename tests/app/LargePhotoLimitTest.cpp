// The down-scaling of photos above the pixel limit: which photos are scaled, the side of the
// square they are fitted into, and the scaled picture's size, depth and colour space.
#include "app/opening/LargePhotoLimit.h"

#include "platform/image/ColorSpace.h"

#include <QColorSpace>
#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(LargePhotoLimit, PhotosAboveTheLimitGetTheSideOfTheirSquare)
{
    struct Case {
        QSize pixels;
        std::optional<int> side;
    };
    const Case cases[] = {
        {{8000, 5000}, std::nullopt}, // exactly 40,000,000 pixels: kept
        {{754717, 53}, 754715},       // 40,000,001 pixels: scaled
        {{8000, 6000}, 7301},         // floor(sqrt(8000 / 6000 x 40,000,000)) - 1
        {{6000, 8000}, 7301},         // the same upright
        {{6325, 6325}, 6323},         // square, just over
        {{0, 0}, std::nullopt},       {{100000, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixels.width() << " x " << c.pixels.height());
        EXPECT_EQ(LargePhotoLimit::downscaleSide(c.pixels), c.side);
    }
}

TEST(LargePhotoLimit, ScaledPictureFitsUnderTheLimitWithItsAspectDepthAndColourSpace)
{
    // The same rule with a small limit, so that the pictures stay small: 8000 x 6000 against
    // 40,000,000 becomes 80 x 60 against 4,000.
    constexpr long long limit = 4000;
    const ColorSpace displayP3 = ColorSpace::fromQColorSpace(QColorSpace(QColorSpace::DisplayP3));
    struct Case {
        int width, height, depth;
        QSize scaled;
    };
    const Case cases[] = {
        {80, 60, 8, {72, 54}}, // side floor(sqrt(80 / 60 x 4000)) - 1 = 72
        {60, 80, 16, {54, 72}},
        {80, 60, 32, {72, 54}},
        {80, 50, 8, {80, 50}}, // exactly the limit: the picture itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.depth);
        QImage image(c.width, c.height, QImage::Format_RGBA8888);
        image.fill(QColor(200, 120, 40));
        const Picture picture = Picture::fromQImage(image, c.depth).withColorSpace(displayP3);
        const Picture scaled = LargePhotoLimit::scaledToLimit(picture, limit);
        ASSERT_FALSE(scaled.isNull());
        EXPECT_EQ(scaled.size(), c.scaled);
        EXPECT_LE(qint64(scaled.width()) * scaled.height(),
                  std::max<qint64>(limit, c.width * c.height));
        EXPECT_EQ(scaled.bitsPerComponent(), c.depth);
        EXPECT_EQ(scaled.colorSpace(), displayP3);
        const QColor middle = scaled.convertedToDepth(8).toQImage().pixelColor(scaled.width() / 2,
                                                                               scaled.height() / 2);
        EXPECT_NEAR(middle.red(), 200, 2);
        EXPECT_NEAR(middle.blue(), 40, 2);
    }
}

} // namespace
