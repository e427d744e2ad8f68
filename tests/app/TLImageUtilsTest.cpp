// The image utilities: orientation and size from properties and files, the upright transform,
// turning and resizing pictures, thumbnails, rounding and byte counts.
#include "app/imageinfo/TLImageUtils.h"

#include "platform/image/ImageFixtures.h"
#include "platform/image/ImageProperties.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

namespace {

using geo::Size;

// An invalid orientation argument leaves that key out, so the cases can mix a top-level value, a
// TIFF value, both or neither.
QVariantMap sizedProperties(double width, double height, QVariant orientation = {},
                            QVariant tiffOrientation = {})
{
    QVariantMap properties{{"PixelWidth", width}, {"PixelHeight", height}};
    if (orientation.isValid())
        properties.insert("Orientation", orientation);
    if (tiffOrientation.isValid())
        properties.insert("{TIFF}", QVariantMap{{"Orientation", tiffOrientation}});
    return properties;
}

// The colour of a picture's pixel as 8-bit RGBA.
QRgb pixel(const Picture& picture, int x, int y)
{
    return picture.convertedToDepth(8).toQImage().pixel(x, y);
}

// The top-level value is used when it is 1 to 8, else the TIFF one, else 1: 9 with TIFF 6 gives 6,
// 0 with 0 gives 1, "8" is read as 8, "x" falls to TIFF 2, and -1 with 9 gives 1.
TEST(TLImageUtilsTest, OrientationFromTheTopLevelElseTiffElseUpright)
{
    const struct {
        QVariant top, tiff;
        int expected;
    } cases[] = {
        {6, {}, 6},  {9, 6, 6},    {{}, 3, 3},  {0, 0, 1},
        {{}, {}, 1}, {"8", {}, 8}, {"x", 2, 2}, {-1, 9, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TLImageUtils::imageOrientationFromMetadata(sizedProperties(1, 1, c.top, c.tiff)),
                  c.expected)
            << c.top.toString().toStdString() << "/" << c.tiff.toString().toStdString();
}

TEST(TLImageUtilsTest, SizesTurnWithTheOrientation)
{
    // No properties give 0x0, and the plain size ignores orientation, staying 4000x3000 under
    // orientation 6.
    EXPECT_EQ(TLImageUtils::imageSizeFromMetadata({}), (Size{0, 0}));
    EXPECT_EQ(TLImageUtils::imageSizeFromMetadata(sizedProperties(4000, 3000, 6)),
              (Size{4000, 3000}));
    for (int orientation = 1; orientation <= 8; ++orientation) {
        // Orientations 5 to 8 swap the sides, 1 to 4 keep them.
        const Size expected = orientation > 4 ? Size{3000, 4000} : Size{4000, 3000};
        EXPECT_EQ(TLImageUtils::imageSizeConsideringOrientationFromMetadata(
                      sizedProperties(4000, 3000, orientation)),
                  expected)
            << orientation;
    }
    EXPECT_EQ(TLImageUtils::dephtFromMetadata({{"Depth", 16}}), 16);
    // A missing depth gives 0.
    EXPECT_EQ(TLImageUtils::dephtFromMetadata({}), 0);
}

// Each case maps the stored corners through the transform: under 6 the 40x30 picture becomes 30
// wide and 40 tall, and its top-left (0, 30) lands at (30, 40), the top right of the upright
// picture.
TEST(TLImageUtilsTest, TransformPutsTheStoredTopLeftCornerWhereTheOrientationSays)
{
    // A stored 40x30 picture; y-up, its top-left corner is (0, 30) and its top-right (40, 30).
    const struct {
        int orientation;
        QPointF topLeft, topRight;
        int angle;
    } cases[] = {
        {1, {0, 30}, {40, 30}, 0},  {2, {40, 30}, {0, 30}, 180}, {3, {40, 0}, {0, 0}, 180},
        {4, {0, 0}, {40, 0}, 0},    {5, {0, 40}, {0, 0}, -90},   {6, {30, 40}, {30, 0}, -90},
        {7, {30, 0}, {30, 40}, 90}, {8, {0, 0}, {0, 40}, 90},
    };
    for (const auto& c : cases) {
        const QVariantMap properties = sizedProperties(40, 30, c.orientation);
        const QTransform transform = TLImageUtils::imageOrientationTransformForMetadata(properties);
        EXPECT_EQ(transform.map(QPointF(0, 30)), c.topLeft) << c.orientation;
        EXPECT_EQ(transform.map(QPointF(40, 30)), c.topRight) << c.orientation;
        // The angle matches the turn: 6 and 5 give -90, 7 and 8 give 90, and mirrored 2 and
        // flipped 3 give 180.
        EXPECT_EQ(TLImageUtils::rotationAngleForMetadata(properties), c.angle) << c.orientation;
    }
}

TEST(TLImageUtilsTest, TurningAndResizingPictures)
{
    // 4x2, the top-left pixel red, the rest blue.
    QImage marked(4, 2, QImage::Format_RGBA8888);
    marked.fill(Qt::blue);
    marked.setPixelColor(0, 0, Qt::red);
    const Picture picture = Picture::fromQImage(marked, 8);

    // A turn of 90 swaps the sides to 2x4 and, turning to the left, sends the red pixel from (0,
    // 0) to the bottom-left (0, 3).
    const Picture quarter = TLImageUtils::newRotatedCGImageByAngle(picture, 90);
    EXPECT_EQ(quarter.size(), QSize(2, 4));
    EXPECT_EQ(qRed(pixel(quarter, 0, 3)), 255)
        << "a quarter turn to the left puts the top-left at the bottom-left";
    // At 45 degrees the bounding box of 10x10 is 10 times the root of two, about 14.14, rounded up
    // to 15.
    EXPECT_EQ(
        TLImageUtils::newRotatedCGImageByAngle(fixtures::solidPicture(10, 10, 1, 2, 3), 45).size(),
        QSize(15, 15));
    // A null picture stays null.
    EXPECT_TRUE(TLImageUtils::newRotatedCGImageByAngle(Picture(), 90).isNull());

    const QVariantMap turnedRight = sizedProperties(4, 2, 6);
    // Orientation 6 gives an upright 2x4 picture with the stored top-left pixel at (1, 0).
    const Picture upright = TLImageUtils::newNormalizedImageFromImage(picture, turnedRight);
    EXPECT_EQ(upright.size(), QSize(2, 4));
    EXPECT_EQ(qRed(pixel(upright, 1, 0)), 255) << "stored top-left shows at the top right";
    // Orientation 1 returns a picture equal to its input.
    EXPECT_EQ(TLImageUtils::newNormalizedImageFromImage(picture, sizedProperties(4, 2, 1)),
              picture);

    // The longer side becomes maxSide and the other keeps the ratio, rounded: 300 * 100/400 = 75,
    // 20 * 45/30 = 30 (enlarged), 1 * 2/3 = 0.67 to 1, and 20 * 10/30 = 6.67 to 7.
    const struct {
        QSize from;
        double maxSide;
        QSize expected;
    } resizes[] = {
        {{400, 300}, 100, {100, 75}},
        {{30, 20}, 45, {45, 30}},
        {{3, 1}, 2, {2, 1}},
        {{20, 30}, 10, {7, 10}},
    };
    for (const auto& r : resizes) {
        const Picture resized = TLImageUtils::newResizedImageFromImage(
            fixtures::solidPicture(r.from.width(), r.from.height(), 9, 9, 9), r.maxSide);
        EXPECT_EQ(resized.size(), r.expected)
            << r.from.width() << "x" << r.from.height() << " to " << r.maxSide;
        // Whatever the source depth, resized pictures are 8 bits per component.
        EXPECT_EQ(resized.bitsPerComponent(), 8);
    }
    // A longest side of half a pixel gives a null picture.
    EXPECT_TRUE(TLImageUtils::newResizedImageFromImage(picture, 0.5).isNull());
}

TEST(TLImageUtilsTest, FilesTheirPropertiesAndThumbnails)
{
    testsupport::ScratchDir scratch;
    // A 40x30 picture is written, then tagged with Exif orientation 6 so every reader must turn
    // it.
    const auto turned = scratch.file("turned.jpg");
    fixtures::write(fixtures::markedImage(40, 30, 3, OIIO::TypeDesc::UINT8), turned);
    fixtures::setExifTag(turned, "Exif.Image.Orientation", "6");
    const QString path = fixtures::qpath(turned);
    const QString missing = fixtures::qpath(scratch.file("missing.jpg"));
    fixtures::writeText(scratch.file("text.jpg"), "not a picture");

    // The size from the file is turned to 30x40; a missing file gives 0x0.
    EXPECT_EQ(TLImageUtils::imageSizeConsideringOrientationAtPath(path), (Size{30, 40}));
    EXPECT_EQ(TLImageUtils::imageSizeConsideringOrientationAtPath(missing), (Size{0, 0}));
    // The properties are empty for a missing file, a text file with a picture's extension and a
    // folder.
    EXPECT_TRUE(TLImageUtils::metadataDictionaryFromPath(path).has_value());
    EXPECT_FALSE(TLImageUtils::metadataDictionaryFromPath(missing).has_value());
    EXPECT_FALSE(TLImageUtils::metadataDictionaryFromPath(fixtures::qpath(scratch.file("text.jpg")))
                     .has_value());
    EXPECT_FALSE(
        TLImageUtils::metadataDictionaryFromPath(fixtures::qpath(scratch.path())).has_value())
        << "a folder";

    EXPECT_EQ(TLImageUtils::imageFromPath(path).size(), QSize(30, 40)) << "upright";
    EXPECT_TRUE(TLImageUtils::newCGImageFromPath(missing).isNull());
    // A thumbnail of at most 20 on the upright 30x40 gives 15x20; a larger limit returns the
    // upright size, never an enlarged picture.
    EXPECT_EQ(TLImageUtils::newCGImageThumbnailFromPath(path, 20).size(), QSize(15, 20));
    EXPECT_EQ(TLImageUtils::newCGImageThumbnailFromPath(path, 400).size(), QSize(30, 40))
        << "never enlarged";
    EXPECT_TRUE(TLImageUtils::newCGImageThumbnailFromPath(missing, 20).isNull());
}

TEST(TLImageUtilsTest, RoundingAndByteCounts)
{
    const struct {
        unsigned digits;
        double value, expected;
    } rounds[] = {{0, 2.5, 3}, {1, 1.25, 1.3}, {2, 3.14159, 3.14}, {0, 0.49, 0}, {3, 2.0, 2.0}};
    for (const auto& r : rounds)
        EXPECT_DOUBLE_EQ(TLImageUtils::round(r.digits, r.value), r.expected) << r.value;

    const struct {
        qint64 bytes;
        const char* text;
    } counts[] = {
        {0, "0 Bytes"},          {999, "999 Bytes"},          {1000, "1 KB"},
        {1500, "1 KB"},          {999'999, "999 KB"},         {2'500'000, "2 MB"},
        {1'999'999'999, "1 GB"}, {999'999'999'999, "999 GB"}, {5'400'000'000'000, "5 TB"},
    };
    for (const auto& c : counts)
        EXPECT_EQ(TLImageUtils::stringFromByteCountInWholeUnits(c.bytes), c.text) << c.bytes;
    // The formatted count is only checked for its unit and leading digit, leaving its exact format
    // free.
    EXPECT_TRUE(TLImageUtils::stringFromByteCount(2'500'000).contains("MB"));
    EXPECT_TRUE(TLImageUtils::stringFromByteCount(2'500'000).contains("2"));
}

} // namespace
