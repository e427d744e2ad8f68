// The graph renders the same pixels whatever the tiling and whatever region is asked for, and
// the basic image operations (pictures, crops, transforms) put pixels where they belong.
#include "RenderHelpers.h"

#include "platform/ci/Filter.h"
#include "platform/ci/Kernel.h"

#include <gtest/gtest.h>

#include <cmath>

using citest::Pixel;

namespace {

ci::Image applyFilter(const std::string& name, std::initializer_list<ci::Filter::KeyValue> inputs)
{
    // An unknown filter name gives a null image instead of dereferencing a null filter.
    auto filter = ci::Filter::filterWithName(name, inputs);
    return filter ? filter->outputImage() : ci::Image();
}

// A graph that exercises every kind of node: picture source, per-pixel runs with a crop inside,
// a rotation, both blur paths (kept intermediates included), a neighbourhood filter, compositing
// over an infinite background and a pixellation.
ci::Image busyGraph(int width, int height)
{
    const ci::Image photo = ci::Image::fromPicture(citest::patternPicture(width, height));
    // QTransform's calls prepend, so points are moved to the centre first, then scaled, rotated 17
    // degrees and moved back. The turn therefore pivots on the picture's middle.
    QTransform turn;
    turn.translate(width / 2.0, height / 2.0)
        .rotate(17)
        .scale(0.8, 0.7)
        .translate(-width / 2.0, -height / 2.0);
    ci::Image image = photo.transformed(turn);
    image = applyFilter("CIExposureAdjust", {{"inputImage", image}, {"inputEV", 0.3}});
    // The crop's fractional origin at x = 2.5 exercises the rule that keeps only pixels whose
    // centres lie inside.
    image = image.croppedTo({2.5, 1, width - 4.0, height - 3.0});
    image = applyFilter("CIColorControls", {{"inputImage", image}, {"inputSaturation", 1.4}});
    const ci::Image wide =
        applyFilter("CIGaussianBlur", {{"inputImage", image}, {"inputRadius", 7.0}});
    const ci::Image narrow =
        applyFilter("CIGaussianBlur", {{"inputImage", photo}, {"inputRadius", 1.5}});
    // The mask is the photo shifted by (3, -2), so the three inputs of the blend have different
    // extents.
    image = applyFilter("CIBlendWithMask", {{"inputImage", wide},
                                            {"inputBackgroundImage", narrow},
                                            {"inputMaskImage", photo.translated(3, -2)}});
    image = applyFilter("CISharpenLuminance", {{"inputImage", image}, {"inputSharpness", 0.8}});
    image =
        applyFilter("CISourceOverCompositing",
                    {{"inputImage", image},
                     {"inputBackgroundImage", ci::Image::constantColor({0.2f, 0.3f, 0.4f, 1})}});
    // Pixellation, centred off the origin at (3, 5), closes the chain, so every node above is
    // rendered through it.
    return applyFilter(
        "CIPixellate",
        {{"inputImage", image}, {"inputCenter", ci::Vector::point(3, 5)}, {"inputScale", 2.0}});
}

void expectSamePixels(const std::vector<Pixel>& a, const std::vector<Pixel>& b,
                      const std::string& what)
{
    // Comparison is exact, not approximate, because a tiling must not change any bit. ASSERT stops
    // at the first mismatch instead of reporting thousands.
    ASSERT_EQ(a.size(), b.size()) << what;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int c = 0; c < 4; ++c)
            ASSERT_EQ(a[i][std::size_t(c)], b[i][std::size_t(c)])
                << what << ": pixel " << i << " component " << c;
}

// The pixels of `inner` cut out of a render of `outer` (both top row first).
std::vector<Pixel> cutOut(const std::vector<Pixel>& pixels, const ci::PixelRect& outer,
                          const ci::PixelRect& inner)
{
    std::vector<Pixel> part;
    for (int y = inner.y1 - 1; y >= inner.y0; --y)
        for (int x = inner.x0; x < inner.x1; ++x)
            part.push_back(pixels[std::size_t(outer.y1 - 1 - y) * std::size_t(outer.width()) +
                                  std::size_t(x - outer.x0)]);
    return part;
}

} // namespace

TEST(ImageGraph, TileSizesOneSixtyFourAndTwoFiftySixRenderTheSame)
{
    const ci::Image image = busyGraph(48, 40);
    const ci::PixelRect bounds(-6, -5, 54, 45);
    // Tile size 256 is the helper's default and serves as the reference. Tile size 1 puts every
    // pixel in its own tile.
    const auto reference = citest::renderFloats(image, bounds, 256);
    expectSamePixels(citest::renderFloats(image, bounds, 64), reference, "tile size 64");
    expectSamePixels(citest::renderFloats(image, bounds, 1), reference, "tile size 1");
}

TEST(ImageGraph, RegionsAtImageEdgesMatchTheWholeRender)
{
    const ci::Image image = busyGraph(48, 40);
    const ci::PixelRect whole(-20, -20, 70, 60);
    const auto all = citest::renderFloats(image, whole);
    // The regions lie against whole's lower-left and upper-right corners, straddle the picture's
    // left edge, and cover the single pixel at the 48 x 40 picture's top-right corner.
    for (const ci::PixelRect& part : {ci::PixelRect(-20, -20, -2, 3), ci::PixelRect(40, 30, 70, 60),
                                      ci::PixelRect(-3, 10, 5, 12), ci::PixelRect(47, 39, 48, 40)})
        expectSamePixels(citest::renderFloats(image, part), cutOut(all, whole, part),
                         "region " + std::to_string(part.x0) + "," + std::to_string(part.y0));
}

TEST(ImageGraph, InfiniteExtentsRenderAnywhere)
{
    const ci::Image grey = ci::Image::constantColor({0.5f, 0.5f, 0.5f, 1});
    EXPECT_TRUE(grey.extent().isInfinite());
    const ci::Image blurred =
        applyFilter("CIGaussianBlur", {{"inputImage", grey}, {"inputRadius", 40.0}});
    EXPECT_TRUE(blurred.extent().isInfinite());
    for (const auto& [x, y] :
         {std::pair{0, 0}, std::pair{-1000000, 5}, std::pair{3000000, -700000}}) {
        const Pixel p = citest::pixelAt(blurred, x, y);
        EXPECT_NEAR(p[0], 0.5f, 1e-5) << x << "," << y;
        EXPECT_NEAR(p[3], 1.0f, 1e-5) << x << "," << y;
    }
    // A crop of the infinite image is finite, and transparent outside.
    const ci::Image square = blurred.croppedTo({10, 10, 5, 5});
    EXPECT_EQ(square.extent(), ci::Rect(10, 10, 5, 5));
    // (9, 12) lies just left of the crop's x = 10, and (14, 14) is the last pixel inside 10 to 15.
    EXPECT_EQ(citest::pixelAt(square, 9, 12)[3], 0.0f);
    EXPECT_NEAR(citest::pixelAt(square, 14, 14)[3], 1.0f, 1e-5);
}

TEST(ImageGraph, PictureTopRowIsAtTheTopOfTheExtent)
{
    const Picture picture = citest::floatPicture(2, 2,
                                                 {{1, 0, 0, 1},
                                                  {0, 1, 0, 1}, // top row
                                                  {0, 0, 1, 1},
                                                  {1, 1, 1, 1}}); // bottom
    const ci::Image image = ci::Image::fromPicture(picture);
    EXPECT_EQ(image.extent(), ci::Rect(0, 0, 2, 2));
    // The first listed pixel is the top row, which is y = 1 in the y-up extent of a 2-high
    // picture.
    EXPECT_EQ(citest::pixelAt(image, 0, 1), (Pixel{1, 0, 0, 1}));
    EXPECT_EQ(citest::pixelAt(image, 1, 1), (Pixel{0, 1, 0, 1}));
    EXPECT_EQ(citest::pixelAt(image, 0, 0), (Pixel{0, 0, 1, 1}));
    // (2, 0) lies outside the 2 x 2 extent and reads as all zeros.
    EXPECT_EQ(citest::pixelAt(image, 2, 0), (Pixel{0, 0, 0, 0}));
    EXPECT_TRUE(ci::Image::fromPicture(Picture()).isNull());
}

TEST(ImageGraph, CropsKeepPixelsWhoseCentresAreInside)
{
    const ci::Image photo = ci::Image::fromPicture(citest::patternPicture(8, 8));
    // A crop containing the whole extent returns the very same image.
    EXPECT_EQ(photo.croppedTo({-1, -1, 20, 20}), photo);
    const ci::Image part = photo.croppedTo({2, 2, 3.25, 3.75});
    EXPECT_EQ(part.extent(), ci::Rect(2, 2, 3.25, 3.75));
    EXPECT_EQ(citest::pixelAt(part, 4, 5), citest::pixelAt(photo, 4, 5)); // centre 5.5 < 5.75
    EXPECT_EQ(citest::pixelAt(part, 5, 4)[3], 0.0f);                      // centre 5.5 > 5.25
    // (1, 3) lies left of the crop's x = 2.
    EXPECT_EQ(citest::pixelAt(part, 1, 3)[3], 0.0f);
}

TEST(ImageGraph, TransformsMoveSampleAndPrefilter)
{
    const ci::Image photo = ci::Image::fromPicture(citest::patternPicture(16, 16));
    // The identity transform returns the image unchanged.
    EXPECT_EQ(photo.transformed(QTransform()), photo);
    // Whole-pixel moves copy pixels exactly.
    const ci::Image moved = photo.translated(5, -3);
    EXPECT_EQ(moved.extent(), ci::Rect(5, -3, 16, 16));
    // A move of (5, -3) brings original pixel (2, 4) to (7, 1).
    EXPECT_EQ(citest::pixelAt(moved, 7, 1), citest::pixelAt(photo, 2, 4));
    // A half-pixel move averages neighbours.
    const Pixel a = citest::pixelAt(photo, 3, 4), b = citest::pixelAt(photo, 4, 4);
    // After a half-pixel move, the centre of pixel 4 (at 4.5) samples the original at 4.0. That is
    // midway between the centres 3.5 and 4.5, hence the average of pixels 3 and 4.
    const Pixel half = citest::pixelAt(photo.translated(0.5, 0), 4, 4);
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(half[std::size_t(c)], (a[std::size_t(c)] + b[std::size_t(c)]) / 2, 1e-6);
    // Shrinking a fine checkerboard by 4 gives its mean, not an alias of it.
    std::vector<Pixel> checks;
    for (int i = 0; i < 64; ++i)
        checks.push_back(((i % 8) + (i / 8)) % 2 ? Pixel{1, 1, 1, 1} : Pixel{0, 0, 0, 1});
    const ci::Image small = ci::Image::fromPicture(citest::floatPicture(8, 8, checks))
                                .transformed(QTransform::fromScale(0.25, 0.25));
    EXPECT_EQ(small.extent(), ci::Rect(0, 0, 2, 2));
    for (const Pixel& p : citest::renderFloats(small, {0, 0, 2, 2}))
        EXPECT_NEAR(p[0], 0.5f, 1e-6);
    // A 90-degree turn about the origin puts column x at row x.
    const ci::Image turned = photo.transformed(QTransform().rotate(90));
    // Turning by 90 degrees maps (x, y) to (-y, x), so the extent spans x from -16 to 0. The
    // centre of pixel (3, 9), at (3.5, 9.5), goes to (-9.5, 3.5), which is pixel (-10, 3).
    EXPECT_EQ(turned.extent(), ci::Rect(-16, 0, 16, 16));
    const Pixel original = citest::pixelAt(photo, 3, 9);
    const Pixel rotated = citest::pixelAt(turned, -10, 3);
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(rotated[std::size_t(c)], original[std::size_t(c)], 1e-5);
}
