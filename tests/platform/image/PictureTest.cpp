// Picture: layout, sharing, identity, depth conversion and the round trip through QImage.
#include "platform/image/Picture.h"

#include <gtest/gtest.h>

#include <QColorSpace>

#include <cstring>
#include <stdexcept>

namespace {

// A 3x2 8-bit picture whose pixel (x, y) has red x*50, green y*100, blue 7 and opaque alpha.
Picture smallPicture()
{
    // Four bytes per pixel in red, green, blue, alpha order, with rows packed back to back: 3 × 4
    // = 12 bytes a row and 24 in all.
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            pixels.insert(pixels.end(), {std::uint8_t(x * 50), std::uint8_t(y * 100), 7, 255});
    return Picture::fromPixels(3, 2, 8, std::move(pixels));
}

} // namespace

TEST(Picture, NullByDefault)
{
    const Picture picture;
    EXPECT_TRUE(picture.isNull());
    EXPECT_EQ(picture.width(), 0);
    EXPECT_TRUE(picture.toQImage().isNull());
    // Two null pictures compare equal, and a null QImage converts to a null picture.
    EXPECT_EQ(picture, Picture());
    EXPECT_TRUE(Picture::fromQImage(QImage()).isNull());
}

TEST(Picture, LayoutOfEachDepth)
{
    for (const int depth : {8, 16, 32}) {
        SCOPED_TRACE(depth);
        // The buffer holds 5 x 2 pixels of four channels: 40 bytes at depth 8, 80 at 16 and 160 at
        // 32.
        std::vector<std::uint8_t> pixels(std::size_t(5) * 4 * depth / 8 * 2);
        const Picture picture = Picture::fromPixels(5, 2, depth, pixels);
        // Four channels of depth / 8 bytes each give depth / 2 bytes a pixel: 4, 8 or 16. A row of
        // 5 pixels is then 20, 40 or 80 bytes, and only depth 32 is float.
        EXPECT_EQ(picture.bytesPerPixel(), depth / 2);
        EXPECT_EQ(picture.bytesPerRow(), std::size_t(5 * depth / 2));
        EXPECT_TRUE(picture.isTightlyPacked());
        EXPECT_EQ(picture.isFloat(), depth == 32);
    }
}

TEST(Picture, RefusesBadLayouts)
{
    const std::vector<std::uint8_t> pixels(64);
    // 12 is not an accepted depth.
    EXPECT_THROW(Picture::fromPixels(2, 2, 12, pixels), std::invalid_argument);
    EXPECT_THROW(Picture::fromPixels(0, 2, 8, pixels), std::invalid_argument);
    // A row stride of 4 is shorter than the 8 bytes that two 8-bit pixels need.
    EXPECT_THROW(Picture::fromPixels(2, 2, 8, pixels, 4), std::invalid_argument);
    EXPECT_THROW(Picture::fromPixels(3, 3, 16, pixels), std::invalid_argument); // needs 72 bytes
    // Both the constructor and copyOf refuse a null pixel pointer.
    EXPECT_THROW(Picture(2, 2, 8, nullptr), std::invalid_argument);
    EXPECT_THROW(Picture::copyOf(2, 2, 8, nullptr), std::invalid_argument);
}

TEST(Picture, CopiesShareAndEqualityIsIdentity)
{
    const Picture picture = smallPicture();
    // A copy shares the pixel memory and compares equal.
    const Picture copy = picture;
    EXPECT_EQ(copy, picture);
    EXPECT_EQ(copy.bits(), picture.bits());

    // copyOf duplicates the 24 bytes into new memory. Equality is identity, so the twin compares
    // unequal despite identical contents.
    const Picture twin = Picture::copyOf(3, 2, 8, picture.bits());
    EXPECT_NE(twin, picture); // same pixel values, another picture
    EXPECT_EQ(std::memcmp(twin.bits(), picture.bits(), 24), 0);

    // Tagging with a colour space keeps the same pixel memory but gives a picture that compares
    // unequal.
    const Picture tagged = picture.withColorSpace(ColorSpace::fromQColorSpace(QColorSpace::SRgb));
    EXPECT_EQ(tagged.bits(), picture.bits());
    EXPECT_NE(tagged, picture);
}

TEST(Picture, CopyOfPacksStridedRows)
{
    // Two rows 12 bytes apart, each using 8 bytes for two 8-bit pixels; the 4 padding bytes hold
    // 0xEE, and byte i of row y holds y × 10 + i.
    std::vector<std::uint8_t> strided(2 * 12, 0xEE);
    for (int y = 0; y < 2; ++y)
        for (int i = 0; i < 8; ++i)
            strided[std::size_t(y) * 12 + i] = std::uint8_t(y * 10 + i);
    // copyOf drops the padding, so row 1 starts at offset 8 and reads 10 to 17.
    const Picture picture = Picture::copyOf(2, 2, 8, strided.data(), 12);
    EXPECT_TRUE(picture.isTightlyPacked());
    EXPECT_EQ(picture.row<std::uint8_t>(1)[0], 10);
    EXPECT_EQ(picture.row<std::uint8_t>(1)[7], 17);

    // fromPixels keeps the 12-byte stride, so scanLine(1) starts at offset 12 and the picture is
    // not tightly packed.
    const Picture shared = Picture::fromPixels(2, 2, 8, strided, 12);
    EXPECT_FALSE(shared.isTightlyPacked());
    EXPECT_EQ(shared.scanLine(1)[0], 10);
}

TEST(Picture, DepthConversion)
{
    const Picture picture = smallPicture();
    // Converting to the depth a picture already has returns that same picture.
    EXPECT_EQ(picture.convertedToDepth(8), picture);

    const Picture deep = picture.convertedToDepth(16);
    EXPECT_EQ(deep.bitsPerComponent(), 16);
    // Going from 8 to 16 bits multiplies by 257: the red of pixel (2, 1), 100, becomes 25700, and
    // alpha 255 becomes 65535.
    EXPECT_EQ(deep.row<std::uint16_t>(1)[4 * 2], 100 * 257);
    EXPECT_EQ(deep.row<std::uint16_t>(0)[3], 65535);

    const Picture floating = picture.convertedToDepth(32);
    // Going from 8 bits to float divides by 255; converting back to 8 bits returns the green of
    // pixel (2, 1) as 100.
    EXPECT_FLOAT_EQ(floating.row<float>(0)[4], 50.0f / 255.0f);
    EXPECT_EQ(floating.convertedToDepth(8).row<std::uint8_t>(1)[4 * 2 + 1], 100);

    const float outOfRange[] = {1.5f, -0.5f, 0.5f, 1.0f};
    // Out-of-range floats are clamped on the way to 8 bits: 1.5 becomes 255 and -0.5 becomes 0.
    const Picture clamped = Picture::copyOf(1, 1, 32, outOfRange).convertedToDepth(8);
    EXPECT_EQ(clamped.bits()[0], 255);
    EXPECT_EQ(clamped.bits()[1], 0);
}

TEST(Picture, QImageRoundTripKeepsDepthPixelsAndProfile)
{
    const ColorSpace displayP3 = ColorSpace::fromQColorSpace(QColorSpace::DisplayP3);
    ASSERT_FALSE(displayP3.isUntagged());
    // Each depth maps to a premultiplied Qt format: 8-bit RGBA, 16-bit RGBA64 and float RGBA. The
    // index walks this table alongside the depth.
    const QImage::Format expected[] = {QImage::Format_RGBA8888_Premultiplied,
                                       QImage::Format_RGBA64_Premultiplied,
                                       QImage::Format_RGBA32FPx4_Premultiplied};
    int index = 0;
    for (const int depth : {8, 16, 32}) {
        SCOPED_TRACE(depth);
        const Picture picture = smallPicture().convertedToDepth(depth).withColorSpace(displayP3);
        const QImage image = picture.toQImage();
        EXPECT_EQ(image.format(), expected[index++]);
        // toQImage wraps the picture's memory without copying, and fromQImage maps it back to the
        // same memory and colour space.
        EXPECT_EQ(image.constBits(), picture.bits()); // shared, not copied
        EXPECT_EQ(image.colorSpace(), displayP3.toQColorSpace());
        // Pixel (2, 1) has red 2 × 50 = 100 and green 1 × 100 = 100 at every depth.
        EXPECT_EQ(image.pixelColor(2, 1).red(), 100);
        EXPECT_EQ(image.pixelColor(2, 1).green(), 100);

        const Picture back = Picture::fromQImage(image);
        EXPECT_EQ(back.bitsPerComponent(), depth);
        EXPECT_EQ(back.bits(), picture.bits());
        EXPECT_EQ(back.colorSpace(), picture.colorSpace());
    }
}

TEST(Picture, SharedQImageOutlivesPictureAndDetachesOnWrite)
{
    QImage image;
    const std::uint8_t* original = nullptr;
    {
        // The picture goes out of scope at the end of this block while the QImage still refers to
        // its pixels.
        const Picture picture = smallPicture();
        original = picture.bits();
        image = picture.toQImage();
    }
    // Reading still works afterwards: the red of pixel (1, 0) is 50.
    EXPECT_EQ(image.pixelColor(1, 0).red(), 50);
    // Writing makes the QImage detach to a buffer of its own, so its bits no longer sit at the
    // picture's address.
    image.setPixelColor(0, 0, Qt::white);
    EXPECT_NE(image.constBits(), original);
}

TEST(Picture, FromQImageChoosesDepthAndPremultiplies)
{
    QImage straight(1, 1, QImage::Format_RGBA8888);
    // Straight colour, not premultiplied, with alpha 128.
    straight.setPixelColor(0, 0, QColor(200, 100, 50, 128));
    const Picture picture = Picture::fromQImage(straight);
    EXPECT_EQ(picture.bitsPerComponent(), 8);
    // Premultiplying red gives 200 × 128 / 255 ≈ 100.4, so 100 with a tolerance of 1.
    EXPECT_NEAR(picture.bits()[0], 100, 1);
    EXPECT_EQ(picture.bits()[3], 128);

    // Depth follows the QImage format: 16-bit formats give 16 and half-float gives 32, while a
    // second argument asks for a depth directly.
    EXPECT_EQ(Picture::fromQImage(QImage(2, 2, QImage::Format_RGBX64)).bitsPerComponent(), 16);
    EXPECT_EQ(Picture::fromQImage(QImage(2, 2, QImage::Format_RGBA16FPx4)).bitsPerComponent(), 32);
    EXPECT_EQ(Picture::fromQImage(QImage(2, 2, QImage::Format_RGB32), 16).bitsPerComponent(), 16);
}
