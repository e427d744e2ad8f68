// The picture helpers: sizes, scaled copies, depths, orientations, scans, trims, flattening and
// saving.
#include "RenderHelpers.h"

#include "platform/ci/CIImageAdditional.h"
#include "platform/ci/Filter.h"
#include "platform/ci/ImageAdditional.h"
#include "platform/ci/detail/Node.h"
#include "platform/ci/detail/PictureNode.h"
#include "platform/image/ImageSource.h"
#include "support/TestData.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

using namespace ImageAdditional;
using citest::Pixel;

namespace {

// A 3 x 2 picture whose pixels are numbered 1..6 in red, top row first (a b c / d e f).
Picture numberedPicture(int depth)
{
    // Each red value is i / 8, so the red channel holds 0.125 to 0.75, and numbers() multiplies by
    // 8 and rounds to get the digits 1 to 6 back. At 8 bits, 0.125 is stored as 32 / 255 ≈ 0.1255,
    // which still rounds to 1.
    std::vector<Pixel> pixels;
    for (int i = 1; i <= 6; ++i)
        pixels.push_back({i / 8.0f, 0, 0, 1});
    return citest::floatPicture(3, 2, pixels).convertedToDepth(depth);
}

// The red numbers of a picture, top row first, as a string of digits with rows split by '/'.
std::string numbers(const Picture& picture)
{
    // Converting to 32-bit floats first lets one reader handle 8-, 16- and 32-bit pictures alike.
    // Each pixel is four floats, so red sits at index 4 * x.
    const Picture floats = picture.convertedToDepth(32);
    std::string text;
    for (int row = 0; row < floats.height(); ++row) {
        // The '/' goes before every row except the first, so a 3 x 2 picture reads "123/456".
        if (row)
            text += '/';
        for (int x = 0; x < floats.width(); ++x)
            text += char('0' + int(std::lround(floats.row<float>(row)[4 * x] * 8)));
    }
    return text;
}

Picture solidPicture(int width, int height, const Pixel& pixel)
{
    // The pixels are filled as floats and then converted to 8 bits, unlike picturePoints, which
    // stays at 32 bits.
    return citest::floatPicture(width, height,
                                std::vector<Pixel>(std::size_t(width) * height, pixel))
        .convertedToDepth(8);
}

// A w x h picture, black and transparent, with opaque white pixels at the given y-up points.
Picture picturePoints(int width, int height, const std::vector<std::pair<int, int>>& white,
                      const Pixel& background = {0, 0, 0, 0})
{
    // The pixel list runs top row first, so a y-up point lands in row height - 1 - y. For example,
    // (2, 1) in a 7 x 6 picture goes to row 4, index 4 * 7 + 2 = 30.
    std::vector<Pixel> pixels(std::size_t(width) * height, background);
    for (const auto& [x, y] : white)
        pixels[std::size_t(height - 1 - y) * width + x] = {1, 1, 1, 1};
    return citest::floatPicture(width, height, pixels);
}

} // namespace

// Fit scales by the smaller of the two width and height ratios, and cover by the larger. For a 400
// x 200 source in a 100 x 100 box the ratios are 0.25 and 0.5, giving 100 x 50 to fit and 200 x
// 100 to cover.
TEST(ImageAdditional, FitAndCoverSizes)
{
    struct Case {
        geo::Size source, box, fit, cover;
    };
    const std::vector<Case> cases = {
        {{50, 50}, {300, 200}, {200, 200}, {300, 300}},
        {{400, 200}, {100, 100}, {100, 50}, {200, 100}},
        {{200, 400}, {100, 100}, {50, 100}, {100, 200}},
        // The ratio is rounded to single precision before it multiplies.
        {{300, 200}, {600, 400}, {600, 400}, {600, double(float(2.0 / 3)) * 600}},
        {{3, 1}, {10, 10}, {10, double(float(1.0 / 3)) * 10}, {double(float(3.0)) * 10, 10}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scaledSizeToFitSize(c.source, c.box), c.fit)
            << c.source.width << "x" << c.source.height;
        EXPECT_EQ(scaledSizeToCoverSize(c.source, c.box), c.cover)
            << c.source.width << "x" << c.source.height;
    }
    // The overload taking a picture uses its 3 x 2 pixel size, so fitting a 6 x 6 box scales by 2
    // / 3 (rounded to float) to about 6 x 4.
    EXPECT_EQ(scaledSizeToFitSize(numberedPicture(8), {6, 6}),
              (geo::Size{6, double(float(2.0 / 3)) * 6}));
    // realSize reports the pixel dimensions as a QSize, whatever the depth.
    EXPECT_EQ(realSize(numberedPicture(16)), QSize(3, 2));
}

TEST(ImageAdditional, ScaledCopiesFitAndCoverTheirBox)
{
    // Left half red, right half blue, 40 x 20.
    std::vector<Pixel> halves;
    // Column i % 40 below 20 is red, so the boundary falls exactly at the middle.
    for (int i = 0; i < 40 * 20; ++i)
        halves.push_back(i % 40 < 20 ? Pixel{1, 0, 0, 1} : Pixel{0, 0, 1, 1});
    const Picture picture = citest::floatPicture(40, 20, halves).convertedToDepth(8);

    // Fitting 40 x 20 into 20 x 20 scales by 0.5 to a 20 x 10 band. The expectations place it in
    // rows 5 to 14 with transparency above and below, and the final true argument is what draws
    // the outline checked at (10, 5).
    const QImage fitted =
        scaledImageToFitSize(picture, {20, 20}, Interpolation::High, true).toQImage();
    ASSERT_EQ(fitted.size(), QSize(20, 20));
    EXPECT_EQ(qAlpha(fitted.pixel(10, 1)), 0);                // above the fitted 20 x 10 band
    EXPECT_EQ(fitted.pixelColor(2, 10).red(), 255);           // red half on the left
    EXPECT_EQ(fitted.pixelColor(17, 10).blue(), 255);         // blue half on the right
    EXPECT_EQ(fitted.pixelColor(10, 5).rgb(), qRgb(0, 0, 0)); // the black outline

    // Covering a 10 x 10 box with the 20 x 10 scaled copy: the alignment picks the visible half.
    struct Case {
        int alignment;
        QRgb colour;
    };
    // The cover scale is max(10 / 40, 10 / 20) = 0.5, which gives a 20 x 10 copy. A 10 x 10 window
    // then shows either its red columns 0 to 9 or its blue columns 10 to 19, depending on the
    // alignment.
    for (const Case& c : {Case{AlignLeft, qRgb(255, 0, 0)}, Case{AlignTopLeft, qRgb(255, 0, 0)},
                          Case{AlignRight, qRgb(0, 0, 255)},
                          Case{AlignBottomRight, qRgb(0, 0, 255)}, Case{9, qRgb(255, 0, 0)}}) {
        const QImage covered =
            scaledImageToCoverSize(picture, {10, 10}, Interpolation::High, false, c.alignment)
                .toQImage();
        ASSERT_EQ(covered.size(), QSize(10, 10));
        EXPECT_EQ(covered.pixelColor(5, 5).rgb(), c.colour) << "alignment " << c.alignment;
    }
    // With the default arguments, a 10.4 x 9.6 box comes out as a 10 x 10 picture. Its columns 2
    // and 7 fall on opposite sides of the red and blue boundary, so the crop is taken around the
    // middle.
    const QImage centred = scaledImageToCoverSize(picture, {10.4, 9.6}).toQImage();
    EXPECT_EQ(centred.size(), QSize(10, 10));
    EXPECT_EQ(centred.pixelColor(2, 5).rgb(), qRgb(255, 0, 0));
    EXPECT_EQ(centred.pixelColor(7, 5).rgb(), qRgb(0, 0, 255));
}

TEST(ImageAdditional, OrientationsOneToEightOnAThreeByTwoPicture)
{
    // Each layout gives the digits of the result top row first. For example, 2 reverses each row,
    // 3 turns the picture half a turn, and 5 to 8 swap width and height to make three rows of two.
    // The values 0 and 9 leave the picture as it is.
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "123/456"},  {2, "321/654"},  {3, "654/321"},  {4, "456/123"}, {5, "14/25/36"},
        {6, "41/52/63"}, {7, "63/52/41"}, {8, "36/25/14"}, {0, "123/456"}, {9, "123/456"},
    };
    for (int depth : {8, 16, 32})
        for (const auto& [orientation, layout] : expected) {
            const Picture upright = initWithCGImage(numberedPicture(depth), orientation);
            EXPECT_EQ(numbers(upright), layout) << "orientation " << orientation;
            // Reorienting must keep the requested component depth, checked at 8, 16 and 32 bits.
            EXPECT_EQ(upright.bitsPerComponent(), depth);
        }
}

TEST(ImageAdditional, PicturesFromGraphsAtEachDepth)
{
    const ci::Image image = ci::Image::fromPicture(numberedPicture(16));
    struct Case {
        int asked;
        int made; // 0: no picture
    };
    // Only 8, 16 and 32 are produced, and a request for 12 falls back to 8. Requests for 24, 4 and
    // 64 give a picture whose bitsPerComponent is 0.
    for (const Case& c : {Case{8, 8}, Case{12, 8}, Case{16, 16}, Case{32, 32}, Case{24, 0},
                          Case{4, 0}, Case{64, 0}}) {
        const Picture picture = initWithCIImage(image, c.asked, ColorSpace());
        EXPECT_EQ(picture.bitsPerComponent(), c.made) << "asked " << c.asked;
        if (c.made) {
            EXPECT_EQ(numbers(picture), "123/456") << "asked " << c.asked;
        }
    }
    // Rendered from (0, 0): what lies left of x = 0 is not in the result.
    const Picture shifted = initWithCIImage(image.translated(-1, 0), 16, ColorSpace());
    // The output stays 3 columns wide. Original column 1 now fills x = 0, and the column with
    // nothing behind it reads 0.
    EXPECT_EQ(numbers(shifted), "230/560");
    // A constant colour has an infinite extent, which yields a null picture rather than an endless
    // render.
    EXPECT_TRUE(initWithCIImage(ci::Image::constantColor({1, 1, 1, 1}), 8, ColorSpace()).isNull());
    EXPECT_EQ(numbers(imageWithCIImage(image)), "123/456");
}

TEST(ImageAdditional, BlackImageTest)
{
    EXPECT_TRUE(isBlackColorImage(solidPicture(4, 3, {0, 0, 0, 1})));
    EXPECT_TRUE(isBlackColorImage(solidPicture(4, 3, {0, 0, 0, 0}))); // transparent scans black
    // The only white pixel is at (3, 0), the bottom-right corner and so the last pixel scanned, so
    // a scan stopping short would wrongly call the picture black.
    EXPECT_FALSE(isBlackColorImage(picturePoints(4, 3, {{3, 0}}, {0, 0, 0, 1})));
    // A null picture counts as not black.
    EXPECT_FALSE(isBlackColorImage(Picture()));
    // Zero width gives no context instead of an empty one.
    EXPECT_FALSE(CreateARGBBitmapContext(0, 5).has_value());
}

TEST(ImageAdditional, TrimsKeepTheRectangleOfKeptPixels)
{
    // Kept pixels at (2, 1) and (4, 3) of a 7 x 6 picture.
    const Picture transparentAround = picturePoints(7, 6, {{2, 1}, {4, 3}});
    const Picture blackAround = picturePoints(7, 6, {{2, 1}, {4, 3}}, {0, 0, 0, 1});
    // Each trim is paired with a picture whose background is exactly what it removes.
    for (const auto& [name, trim, picture] :
         {std::tuple{"black", &imageByRemovingBlackAreasWithFinalRect, blackAround},
          std::tuple{"transparent", &imageByRemovingTransparentAreasWithFinalRect,
                     transparentAround}}) {
        geo::Rect kept;
        const Picture result = trim(picture, &kept);
        // The kept points (2, 1) and (4, 3) span x = 2 to 4 and y = 1 to 3 inclusive. In y-up
        // coordinates that is origin (2, 1) with size 3 x 3.
        EXPECT_EQ(kept, geo::Rect(2, 1, 3, 3)) << name;
        ASSERT_EQ(result.size(), QSize(3, 3)) << name;
        const Picture floats = result.convertedToDepth(32);
        EXPECT_EQ(floats.row<float>(2)[3], 1.0f) << name; // (2, 1) is now the bottom-left
        // The point (4, 3) becomes the top-right pixel: row 0, column 2, alpha at index 4 * 2 + 3.
        EXPECT_EQ(floats.row<float>(0)[4 * 2 + 3], 1.0f) << name;

        // The rectangle starts out non-empty so the check can see that the trim resets it when
        // nothing is kept.
        geo::Rect none(9, 9, 9, 9);
        // An all-transparent picture leaves nothing for either trim, since transparency also scans
        // as black.
        EXPECT_TRUE(trim(solidPicture(5, 4, {0, 0, 0, 0}), &none).isNull()) << name;
        EXPECT_EQ(none, geo::Rect()) << name;
        EXPECT_GE(none.size.width, 0) << name;
    }
}

TEST(ImageAdditional, FlatteningKeepsPixelsAndDropsTheGraph)
{
    const ci::Image photo = ci::Image::fromPicture(citest::patternPicture(30, 20));
    const ci::Image graph =
        ci::Filter::filterWithName("CIColorInvert", {{"inputImage", photo}})->outputImage();
    const ci::Image flat = accumulatedImageFromImage(graph);
    // Flattening yields a different image object, whose node has no inputs and whose pixels agree
    // with the graph to within 1 / 65535.
    EXPECT_NE(flat, graph);
    EXPECT_TRUE(flat.node()->inputs().empty());
    EXPECT_EQ(flat.extent(), graph.extent());
    const Pixel a = citest::pixelAt(flat, 7, 5), b = citest::pixelAt(graph, 7, 5);
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(a[std::size_t(c)], b[std::size_t(c)], 1.0 / 65535);
    // A null image flattens to a null image.
    EXPECT_TRUE(accumulatedImageFromImage(ci::Image()).isNull());

    // From another thread the work moves to the main thread, which keeps serving events.
    std::atomic<bool> done = false;
    ci::Image fromWorker;
    std::thread worker([&] {
        fromWorker = accumulatedImageFromImage(graph);
        done = true;
    });
    // The main thread pumps events, for at most 10 ms per call, until the worker finishes. Without
    // this loop, the work handed to the main thread would never run and the worker would not
    // return.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Joining before reading fromWorker makes the worker's assignment visible here.
    worker.join();
    EXPECT_EQ(citest::pixelAt(fromWorker, 7, 5), citest::pixelAt(flat, 7, 5));
}

TEST(ImageAdditional, SavesReportWhetherTheyWrote)
{
    testsupport::ScratchDir dir;
    const Picture picture = citest::patternPicture(12, 8);
    struct Case {
        // All three savers share this signature and report success as a bool.
        bool (*save)(const Picture&, const QString&);
        const char* file;
    };
    for (const Case& c :
         {Case{saveJPEGPath, "a.jpg"}, Case{savePNGPath, "a.png"}, Case{saveTIFFPath, "a.tiff"}}) {
        const QString path = QString::fromStdString(dir.file(c.file).string());
        EXPECT_TRUE(c.save(picture, path)) << c.file;
        // The file is read back so the check confirms a decodable 12 x 8 picture was written, not
        // merely that the call returned true.
        const Picture back = ImageSource(path).createImage();
        EXPECT_EQ(back.size(), QSize(12, 8)) << c.file;
        // A path inside a folder that does not exist must fail.
        EXPECT_FALSE(c.save(picture, QString::fromStdString(dir.file("missing/folder/x").string())))
            << c.file;
        // A null picture must fail even when the path is writable.
        EXPECT_FALSE(c.save(Picture(), path)) << c.file;
    }
}

TEST(ImageAdditional, ReplacedColourSpaceRendersFromTheOriginUnderTheNewTag)
{
    const ColorSpace srgb = ColorSpace::fromQColorSpace(QColorSpace(QColorSpace::SRgb));
    const ci::Image moved = ci::Image::fromPicture(numberedPicture(8)).translated(-1, 0);
    const ci::Image tagged = CIImageAdditional::imageWithReplacedColorSpace(moved, srgb);
    // The tagged image's node must be a picture source, so the colour space is replaced by
    // rendering into a new picture rather than by wrapping the graph.
    const auto* source = dynamic_cast<const ci::detail::PictureNode*>(tagged.node().get());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->picture().colorSpace(), srgb);
    // The new picture is 16 bits per component, and its digits show it was rendered from the
    // origin: the column moved left of x = 0 is gone and the third column is empty.
    EXPECT_EQ(source->picture().bitsPerComponent(), 16);
    EXPECT_EQ(numbers(source->picture()), "230/560");
    // A null image stays null.
    EXPECT_TRUE(CIImageAdditional::imageWithoutColorSpace(ci::Image()).isNull());
}
