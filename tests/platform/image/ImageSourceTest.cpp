// ImageSource: types, depth, orientation applied once, thumbnails and clear errors.
#include "ImageFixtures.h"

#include "platform/image/ImageProperties.h"
#include "platform/image/ImageSource.h"
#include "platform/image/UniformType.h"

#include "support/TestData.h"

#include <OpenImageIO/imagebufalgo.h>

#include <gtest/gtest.h>

#include <QColorSpace>

using fixtures::qpath;

namespace {

// Counts a pixel as white only when red, green and blue all exceed 0.9, ignoring alpha; the margin
// lets lossy JPEG data and resampled thumbnails still pass. A grey pixel is neither white nor
// black, so it fails both helpers.
bool isWhite(const fixtures::Rgba& pixel)
{
    return pixel.red > 0.9f && pixel.green > 0.9f && pixel.blue > 0.9f;
}

// The dark counterpart of isWhite: all three colour channels must be below 0.1.
bool isBlack(const fixtures::Rgba& pixel)
{
    return pixel.red < 0.1f && pixel.green < 0.1f && pixel.blue < 0.1f;
}

} // namespace

TEST(ImageSource, JpegWithOrientationSixOpensUprightOnce)
{
    testsupport::ScratchDir dir;
    const auto path = dir.file("turned.jpg");
    // Stored 48 wide and 32 high; the tag is written afterwards, so the pixels stay in stored
    // order and only the metadata asks for a turn.
    fixtures::write(fixtures::markedImage(48, 32, 3, OIIO::TypeDesc::UINT8), path);
    fixtures::setExifTag(path, "Exif.Image.Orientation", "6");

    const ImageSource source(qpath(path));
    ASSERT_TRUE(source.isValid()) << source.errorString().toStdString();
    // orientation() reports the tag as read, while size() is already upright: the stored 48 x 32
    // becomes 32 x 48.
    EXPECT_EQ(source.orientation(), 6);
    EXPECT_EQ(source.size(), QSize(32, 48));
    // The properties keep the file's orientation and stored size for callers to act on.
    EXPECT_EQ(source.properties().value(ImageProperties::orientationKey).toInt(), 6);
    EXPECT_EQ(
        source.properties().value(ImageProperties::tiffGroup).toMap().value("Orientation").toInt(),
        6);
    // pixelWidthKey keeps the stored width, 48, not the upright 32.
    EXPECT_EQ(source.properties().value(ImageProperties::pixelWidthKey).toInt(), 48);

    // Two quarter turns would bring the picture back to 48 x 32, so this size check catches a
    // double rotation as well as a missing one.
    const Picture picture = source.createImage();
    ASSERT_EQ(picture.size(), QSize(32, 48));
    // Turned a quarter clockwise: the stored top-left corner is now the top-right one.
    EXPECT_TRUE(isWhite(fixtures::pixelAt(picture, 28, 3)));
    // The other probed corners must stay black; a turn the wrong way would put the mark at the
    // bottom left instead.
    EXPECT_TRUE(isBlack(fixtures::pixelAt(picture, 3, 3)));
    EXPECT_TRUE(isBlack(fixtures::pixelAt(picture, 28, 44)));
}

TEST(ImageSource, KeepsEachFileDepth)
{
    struct Case {
        const char* name;
        OIIO::TypeDesc format;
        int channels;
        int expectedDepth;
    };
    // Half-float EXR is expected at depth 32, because pictures come in 8, 16 or 32 bits per
    // component and 32 is the float depth; the single-channel grey PNG still opens at 8.
    const Case cases[] = {
        {"eight.png", OIIO::TypeDesc::UINT8, 3, 8},
        {"sixteen.tif", OIIO::TypeDesc::UINT16, 3, 16},
        {"sixteen.png", OIIO::TypeDesc::UINT16, 4, 16},
        {"float.exr", OIIO::TypeDesc::FLOAT, 4, 32},
        {"half.exr", OIIO::TypeDesc::HALF, 3, 32},
        {"grey.png", OIIO::TypeDesc::UINT8, 1, 8},
    };
    testsupport::ScratchDir dir;
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the file name to any failure inside this iteration.
        SCOPED_TRACE(c.name);
        // The extension of the name chooses the format the fixture is written in.
        fixtures::write(fixtures::markedImage(20, 10, c.channels, c.format), dir.file(c.name));
        const ImageSource source(qpath(dir.file(c.name)));
        ASSERT_TRUE(source.isValid()) << source.errorString().toStdString();
        // Both the source and the decoded picture must report the case's depth.
        EXPECT_EQ(source.bitsPerComponent(), c.expectedDepth);
        const Picture picture = source.createImage();
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.bitsPerComponent(), c.expectedDepth);
        // In a 20 x 10 image, (1, 1) lies inside the white mark and (15, 5) outside it.
        const fixtures::Rgba marked = fixtures::pixelAt(picture, 1, 1);
        EXPECT_TRUE(isWhite(marked));
        // Alpha reads 1.0 in every case, including the files with one or three channels, so an
        // opaque alpha is supplied where the file has none.
        EXPECT_FLOAT_EQ(marked.alpha, 1.0f);
        EXPECT_TRUE(isBlack(fixtures::pixelAt(picture, 15, 5)));
    }
}

TEST(ImageSource, KeepsExactSamplesAndOverbrightFloats)
{
    testsupport::ScratchDir dir;
    // Two pixels of three 16-bit channels: (1000, 65535, 7) and (0, 1, 65534). An 8-bit round trip
    // could only give multiples of 257, and 1000 and 7 are not, so they show the samples were
    // never narrowed.
    OIIO::ImageBuf deep(OIIO::ImageSpec(2, 1, 3, OIIO::TypeDesc::UINT16));
    const std::uint16_t samples[] = {1000, 65535, 7, 0, 1, 65534};
    deep.set_pixels(deep.roi(), OIIO::TypeDesc::UINT16, samples);
    fixtures::write(deep, dir.file("deep.tif"));
    const Picture deepPicture = ImageSource(qpath(dir.file("deep.tif"))).createImage();
    ASSERT_EQ(deepPicture.bitsPerComponent(), 16);
    // The picture has four channels, so the second source pixel starts at index 4: index 3 is the
    // added alpha, and 5 and 6 are that pixel's green 1 and blue 65534.
    EXPECT_EQ(deepPicture.row<std::uint16_t>(0)[0], 1000);
    EXPECT_EQ(deepPicture.row<std::uint16_t>(0)[1], 65535);
    EXPECT_EQ(deepPicture.row<std::uint16_t>(0)[3], 65535); // opaque alpha added
    EXPECT_EQ(deepPicture.row<std::uint16_t>(0)[5], 1);
    EXPECT_EQ(deepPicture.row<std::uint16_t>(0)[6], 65534);

    OIIO::ImageBuf bright(OIIO::ImageSpec(1, 1, 4, OIIO::TypeDesc::FLOAT));
    // Red 2.5 lies above 1.0 and must come back as 2.5, not clamped.
    const float radiance[] = {2.5f, 0.25f, 0.0f, 1.0f};
    bright.set_pixels(bright.roi(), OIIO::TypeDesc::FLOAT, radiance);
    fixtures::write(bright, dir.file("bright.exr"));
    const Picture brightPicture = ImageSource(qpath(dir.file("bright.exr"))).createImage();
    ASSERT_EQ(brightPicture.bitsPerComponent(), 32);
    EXPECT_FLOAT_EQ(brightPicture.row<float>(0)[0], 2.5f);
    EXPECT_FLOAT_EQ(brightPicture.row<float>(0)[1], 0.25f);
}

TEST(ImageSource, NamesTheTypeByContent)
{
    struct Case {
        const char* name;
        const char* writtenAs; // the name the fixture is written under, for its format
        QString type;
    };
    // The last case is a PNG stream under a .jpg name; expecting png shows that the type comes
    // from the file's content, not its extension.
    const Case cases[] = {
        {"a.jpg", "a.jpg", UniformType::jpeg},
        {"a.png", "a.png", UniformType::png},
        {"a.tif", "a.tif", UniformType::tiff},
        {"a.bmp", "a.bmp", UniformType::bmp},
        {"a.jp2", "a.jp2", UniformType::jpeg2000},
        {"a.exr", "a.exr", UniformType::openExr},
        {"png-named.jpg", "png-named.png", UniformType::png},
    };
    testsupport::ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::write(fixtures::markedImage(40, 40, 3, OIIO::TypeDesc::UINT8),
                        dir.file(c.writtenAs));
        // Only that case is renamed, because writing straight to the .jpg name would have produced
        // a JPEG.
        if (std::string(c.name) != c.writtenAs)
            std::filesystem::rename(dir.file(c.writtenAs), dir.file(c.name));
        const ImageSource source(qpath(dir.file(c.name)));
        ASSERT_TRUE(source.isValid()) << source.errorString().toStdString();
        EXPECT_EQ(source.typeIdentifier(), c.type);
        // Decoding must succeed for the renamed file as for the rest.
        EXPECT_FALSE(source.createImage().isNull());
    }
}

TEST(ImageSource, ThumbnailsFitTheSizeUprightAndNeverGrow)
{
    testsupport::ScratchDir dir;
    const auto path = dir.file("wide.jpg");
    // Stored 300 x 200; orientation 8 makes the upright picture 200 x 300.
    fixtures::write(fixtures::markedImage(300, 200, 3, OIIO::TypeDesc::UINT8, 60), path);
    fixtures::setExifTag(path, "Exif.Image.Orientation", "8");
    const ImageSource source(qpath(path));

    const Picture thumbnail = source.createThumbnail(100);
    // The longer upright side is fitted to 100 and the other is scaled to match: 200 × 100 / 300 =
    // 66.7, rounded to 67.
    EXPECT_EQ(thumbnail.size(), QSize(67, 100));
    // Orientation 8 turns a quarter anticlockwise: the stored top-left goes to the bottom-left.
    EXPECT_TRUE(isWhite(fixtures::pixelAt(thumbnail, 5, 95)));
    // Asking for 1000 gives the full upright size, 200 x 300, not an enlargement.
    EXPECT_EQ(source.createThumbnail(1000).size(), QSize(200, 300));
}

TEST(ImageSource, CarriesTheColourProfile)
{
    testsupport::ScratchDir dir;
    // The Display P3 ICC bytes from Qt give a known profile that is not sRGB.
    const QByteArray icc = QColorSpace(QColorSpace::DisplayP3).iccProfile();
    OIIO::ImageBuf image = fixtures::markedImage(8, 8, 3, OIIO::TypeDesc::UINT8);
    // OpenImageIO carries the profile as an ICCProfile attribute typed as an array of icc.size()
    // unsigned bytes.
    image.specmod().attribute("ICCProfile", OIIO::TypeDesc(OIIO::TypeDesc::UINT8, int(icc.size())),
                              icc.constData());
    fixtures::write(image, dir.file("p3.png"));
    const ImageSource source(qpath(dir.file("p3.png")));
    // The profile must reach the decoded picture byte for byte, and the properties must give it a
    // name.
    EXPECT_EQ(source.createImage().colorSpace().iccProfile(), icc);
    EXPECT_FALSE(source.properties().value(ImageProperties::profileNameKey).toString().isEmpty());
}

TEST(ImageSource, ReportsUnreadableFilesClearly)
{
    testsupport::ScratchDir dir;
    // Text under a .jpg name: the source must refuse it by content and say which file failed.
    fixtures::writeText(dir.file("notes.jpg"), "these are words, not a picture\n");
    const ImageSource text(qpath(dir.file("notes.jpg")));
    EXPECT_FALSE(text.isValid());
    EXPECT_TRUE(text.errorString().contains("notes.jpg")) << text.errorString().toStdString();
    // An invalid source yields a null picture instead of throwing.
    EXPECT_TRUE(text.createImage().isNull());

    const ImageSource missing(qpath(dir.file("absent.png")));
    EXPECT_FALSE(missing.isValid());
    // Missing files and folders get their own wording, checked through "does not exist" and
    // "folder".
    EXPECT_TRUE(missing.errorString().contains("does not exist"));

    const ImageSource folder(qpath(dir.path()));
    EXPECT_FALSE(folder.isValid());
    EXPECT_TRUE(folder.errorString().contains("folder"));
}

TEST(ImageSource, TruncatedFilesGiveAnErrorNotAPartialPicture)
{
    testsupport::ScratchDir dir;
    // Uniform random values in three channels over 96 x 64 pixels, copied to 8 bits so that JPEG,
    // PNG and TIFF can all store them.
    OIIO::ImageBuf noise = OIIO::ImageBufAlgo::noise("uniform", 0.0f, 1.0f, false, 1,
                                                     OIIO::ROI(0, 96, 0, 64, 0, 1, 0, 3));
    OIIO::ImageBuf bytes;
    OIIO::ImageBufAlgo::copy(bytes, noise, OIIO::TypeDesc::UINT8);
    for (const char* name : {"cut.jpg", "cut.png", "cut.tif"}) {
        SCOPED_TRACE(name);
        fixtures::write(bytes, dir.file(name));
        fixtures::truncate(dir.file(name), 0.7);
        const ImageSource source(qpath(dir.file(name)));
        // A cut file may fail when it is opened or only when it is decoded. The error starts as
        // the opening error and is handed to createImage only when the source opened. Both paths
        // must end with a null picture and a message that names the file.
        QString error = source.errorString();
        const Picture picture = source.isValid() ? source.createImage(&error) : Picture();
        EXPECT_TRUE(picture.isNull());
        EXPECT_TRUE(error.contains(name)) << error.toStdString();
    }
}

TEST(ImageSource, ReadsTheBundledPhotos)
{
    for (const char* name : {"chelsea.png", "rocket.jpg"}) {
        SCOPED_TRACE(name);
        const ImageSource source(QString::fromStdString(testsupport::dataFile(name).string()));
        ASSERT_TRUE(source.isValid()) << source.errorString().toStdString();
        const Picture picture = source.createImage();
        // The decoded size must equal the size the source reported, and both photos decode at 8
        // bits.
        EXPECT_EQ(picture.size(), source.size());
        EXPECT_EQ(picture.bitsPerComponent(), 8);
    }
}

namespace {

// Corner values also serve as indices 0 to 3 into the colour and square tables of cornersImage and
// into shownAt, so this order must match theirs.
enum Corner { topLeft, topRight, bottomLeft, bottomRight };

// A 48 x 32 picture whose corners are 10-pixel squares of red, green, blue and white (top left,
// top right, bottom left, bottom right), black elsewhere.
OIIO::ImageBuf cornersImage()
{
    OIIO::ImageBuf image(OIIO::ImageSpec(48, 32, 3, OIIO::TypeDesc::UINT8));
    OIIO::ImageBufAlgo::fill(image, {0.0f, 0.0f, 0.0f});
    const float colours[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
    // Each ROI is x begin, x end, y begin, y end, with the ends excluded: the top-right square
    // spans x 38 to 47 and y 0 to 9.
    const OIIO::ROI squares[4] = {
        {0, 10, 0, 10}, {38, 48, 0, 10}, {0, 10, 22, 32}, {38, 48, 22, 32}};
    for (int corner = 0; corner < 4; ++corner)
        OIIO::ImageBufAlgo::fill(image, colours[corner], squares[corner]);
    return image;
}

// Which stored corner a picture shows at one of its own corners: the colour nearest its pixel.
int storedCornerAt(const Picture& picture, Corner corner)
{
    // The sample point is inset from the edge by width / 24, but at least 1: 2 pixels for the
    // 48-wide original and 1 for the 16-pixel thumbnails. This keeps it inside squares that shrink
    // to about 3 pixels.
    const int inset = std::max(1, picture.width() / 24);
    const int x = corner == topLeft || corner == bottomLeft ? inset : picture.width() - 1 - inset;
    const int y = corner == topLeft || corner == topRight ? inset : picture.height() - 1 - inset;
    const fixtures::Rgba p = fixtures::pixelAt(picture, x, y);
    // Colours are told apart by red and green alone. Both high is white, red only is red and green
    // only is green; anything else, blue or black, counts as the bottom-left corner.
    if (p.red > 0.5f && p.green > 0.5f)
        return bottomRight;
    if (p.red > 0.5f)
        return topLeft;
    return p.green > 0.5f ? topRight : bottomLeft;
}

} // namespace

TEST(ImageSource, EveryOrientationOpensAsItsExifDefinitionSays)
{
    struct Case {
        int orientation;
        Corner shownAt[4]; // where the stored top left, top right, bottom left, bottom right go
    };
    // shownAt lists, for the stored corners in enum order, where each one appears. Orientation 6
    // sends the stored top left to the top right, matching the quarter turn of the first test.
    const Case cases[] = {
        {1, {topLeft, topRight, bottomLeft, bottomRight}},
        {2, {topRight, topLeft, bottomRight, bottomLeft}}, // mirrored left to right
        {3, {bottomRight, bottomLeft, topRight, topLeft}}, // half a turn
        {4, {bottomLeft, bottomRight, topLeft, topRight}}, // mirrored top to bottom
        {5, {topLeft, bottomLeft, topRight, bottomRight}}, // transposed
        {6, {topRight, bottomRight, topLeft, bottomLeft}}, // a quarter turn clockwise
        {7, {bottomRight, topRight, bottomLeft, topLeft}}, // transversed
        {8, {bottomLeft, topLeft, bottomRight, topRight}}, // a quarter turn anticlockwise
    };
    testsupport::ScratchDir dir;
    // Both containers are checked, because JPEG and TIFF each carry the Exif orientation and each
    // must be honoured.
    for (const char* extension : {".jpg", ".tif"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(extension) + " orientation " + std::to_string(c.orientation));
            const auto path = dir.file("o" + std::to_string(c.orientation) + extension);
            // A fresh corners image is written for each case, and the tag is set afterwards.
            fixtures::write(cornersImage(), path);
            fixtures::setExifTag(path, "Exif.Image.Orientation", std::to_string(c.orientation));
            const ImageSource source(qpath(path));
            ASSERT_EQ(source.orientation(), c.orientation);
            // Orientations 5 to 8 swap width and height, giving an upright 32 x 48; orientations 1
            // to 4 keep 48 x 32.
            const QSize upright = c.orientation > 4 ? QSize(32, 48) : QSize(48, 32);
            // The whole picture, and a thumbnail read a band of rows at a time.
            for (const Picture& picture : {source.createImage(), source.createThumbnail(16)}) {
                ASSERT_FALSE(picture.isNull());
                // Only the shape is compared, landscape or portrait, because the thumbnail has a
                // size of its own.
                EXPECT_EQ(picture.size().width() > picture.size().height(),
                          upright.width() > upright.height());
                // For each stored corner, the test looks where the table says it should appear and
                // checks that the colour found there belongs to that stored corner.
                for (int stored = topLeft; stored <= bottomRight; ++stored)
                    EXPECT_EQ(storedCornerAt(picture, c.shownAt[stored]), stored)
                        << "stored corner " << stored << " in a " << picture.width() << "x"
                        << picture.height() << " picture";
            }
        }
    }
}
