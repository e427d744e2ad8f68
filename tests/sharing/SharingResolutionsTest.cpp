// The output sizes the sharing pane offers, and the picture a panel gets for a chosen size.
#include "sharing/SharingResolutions.h"
#include "sharing/SharingImage.h"

#include <QColorSpace>
#include <QImage>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The default colour is the one the scaled-pixel check reads back at the centre.
Picture filledPicture(int width, int height, QColor colour = QColor(200, 40, 90))
{
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(colour);
    return Picture::fromQImage(image);
}

// The limits these cases show are 1600, 1280, 1024, 800 and 640. Each one below the long side is
// offered, with the short side scaled in proportion. For 1000 x 600, 800 gives 600 * 800 / 1000 =
// 480. A 640 x 640 image gets no 640 entry because the limit is not smaller than its long side.
TEST(SharingResolutionsTest, OwnSizeFirstThenEachSmallerLimitOnTheLongSide)
{
    struct Case {
        geo::Size image;
        std::vector<geo::Size> offered;
    };
    // Sizes stay fractional. For 6000 x 4000, the limit 1600 gives 1066.67, which is why the sides
    // are compared with EXPECT_DOUBLE_EQ.
    const std::vector<Case> cases{
        {{1000, 600}, {{1000, 600}, {800, 480}, {640, 384}}},
        {{600, 1000}, {{600, 1000}, {480, 800}, {384, 640}}},
        {{640, 640}, {{640, 640}}},
        {{300, 200}, {{300, 200}}},
        {{3000, 3000},
         {{3000, 3000}, {1600, 1600}, {1280, 1280}, {1024, 1024}, {800, 800}, {640, 640}}},
        {{1600, 900}, {{1600, 900}, {1280, 720}, {1024, 576}, {800, 450}, {640, 360}}},
        {{6000, 4000},
         {{6000, 4000},
          {1600, 4000.0 * 1600 / 6000},
          {1280, 4000.0 * 1280 / 6000},
          {1024, 4000.0 * 1024 / 6000},
          {800, 4000.0 * 800 / 6000},
          {640, 4000.0 * 640 / 6000}}},
    };
    for (const Case& c : cases) {
        const auto offered = SharingResolutions::forImageSize(c.image);
        // ASSERT stops this test on a wrong count before the loop below indexes past either list.
        ASSERT_EQ(offered.size(), c.offered.size()) << c.image.width << " x " << c.image.height;
        for (std::size_t i = 0; i < offered.size(); ++i) {
            EXPECT_DOUBLE_EQ(offered[i].width, c.offered[i].width)
                << c.image.width << " x " << c.image.height << " #" << i;
            EXPECT_DOUBLE_EQ(offered[i].height, c.offered[i].height)
                << c.image.width << " x " << c.image.height << " #" << i;
        }
    }
}

TEST(SharingResolutionsTest, TitlesAndPixelsTruncateTheSides)
{
    const geo::Size fractional{1600, 4000.0 * 1600 / 6000}; // 1066.67
    EXPECT_EQ(SharingResolutions::title(fractional), "1600 x 1066");
    EXPECT_EQ(SharingResolutions::pixelSize(fractional), QSize(1600, 1066));
    EXPECT_EQ(SharingResolutions::title({800, 480}), "800 x 480");
    // 0.4 would truncate to 0, so a side is raised to at least 1, while 3.9 still truncates to 3.
    EXPECT_EQ(SharingResolutions::pixelSize({0.4, 3.9}), QSize(1, 3)) << "never an empty picture";
}

TEST(SharingImageTest, OwnSizeIsThePictureItselfOtherSizesAreScaledPixels)
{
    const Picture photo = filledPicture(1000, 600);
    // At the photo's own size, whether the size is omitted or equals the photo's, the same picture
    // comes back unscaled.
    EXPECT_TRUE(SharingImage(photo).picture() == photo) << "no copy at the photo's own size";
    EXPECT_TRUE(SharingImage(photo, QSize(1000, 600)).picture() == photo);
    EXPECT_FALSE(SharingImage(photo).isScaled());

    const SharingImage smaller(photo, QSize(800, 480));
    EXPECT_TRUE(smaller.isScaled());
    const Picture scaled = smaller.picture();
    // The size is 800 x 480 in pixels, with no device pixel ratio applied.
    EXPECT_EQ(scaled.size(), QSize(800, 480)) << "pixels, whatever the screen's scale";
    EXPECT_EQ(scaled.toQImage().pixelColor(400, 240), QColor(200, 40, 90));
    EXPECT_TRUE(SharingImage().isNull());
}

TEST(SharingImageTest, ScaledCopiesKeepDepthAndProfileFloatGoesTo16Bits)
{
    QImage image(40, 20, QImage::Format_RGBA8888);
    image.fill(QColor(10, 120, 240));
    image.setColorSpace(QColorSpace::DisplayP3);
    struct Case {
        int depth;
        int scaledDepth;
    };
    // 8- and 16-bit pictures keep their depth when scaled, while a 32-bit (float) one comes back
    // as 16 bits. The Display P3 profile is kept in every case.
    for (const Case c : std::vector<Case>{{8, 8}, {16, 16}, {32, 16}}) {
        const Picture photo = Picture::fromQImage(image, c.depth);
        const Picture scaled = SharingImage(photo, QSize(20, 10)).picture();
        EXPECT_EQ(scaled.bitsPerComponent(), c.scaledDepth) << c.depth;
        EXPECT_EQ(scaled.colorSpace(), photo.colorSpace()) << c.depth;
        EXPECT_FALSE(scaled.colorSpace().isUntagged()) << c.depth;
        // The pixel is converted to 8 bits before it is read, so the same check works for each
        // depth. A tolerance of 1 allows for rounding.
        const QColor middle = scaled.convertedToDepth(8).toQImage().pixelColor(10, 5);
        EXPECT_NEAR(middle.blue(), 240, 1) << c.depth;
    }
}

} // namespace
