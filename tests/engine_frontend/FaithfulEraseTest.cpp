// What an erase keeps: every pixel outside the hole comes back with its exact samples and alpha
// at each depth, a hole in a transparent photo takes the alpha around it and the true colour of
// its patches, and float photos keep values above 1.0 without any sample turning infinite.
#include "engine/frontend/ImageProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

namespace {

struct Straight {
    float red, green, blue, alpha;
};

// A float picture whose pixel (x, y) is colourAt(x, y), premultiplied, brought to the depth.
Picture paintedPicture(int width, int height, int depth,
                       const std::function<Straight(int x, int y)>& colourAt)
{
    std::vector<float> samples;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Straight c = colourAt(x, y);
            samples.insert(samples.end(),
                           {c.red * c.alpha, c.green * c.alpha, c.blue * c.alpha, c.alpha});
        }
    std::vector<std::uint8_t> bytes(samples.size() * sizeof(float));
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return Picture::fromPixels(width, height, 32, std::move(bytes)).convertedToDepth(depth);
}

// The hole: a square in the middle of a 64 x 48 photo.
constexpr int photoWidth = 64, photoHeight = 48;
constexpr int holeX = 26, holeY = 18, holeSide = 12;

bool inHole(int x, int y)
{
    return x >= holeX && x < holeX + holeSide && y >= holeY && y < holeY + holeSide;
}

Picture holeMask()
{
    return paintedPicture(photoWidth, photoHeight, 8, [](int x, int y) {
        const float value = inHole(x, y) ? 1.0f : 0.0f;
        return Straight{value, value, value, 1.0f};
    });
}

Picture erase(const Picture& photo, int method)
{
    int status = -1;
    const Picture result =
        ImageProcessor::instance().inpaintImage(photo, holeMask(), method, 0.0f, &status, nullptr);
    EXPECT_EQ(status, ImageProcessor::kStatusDone);
    return result;
}

// A pixel's four samples on a 0..1 scale.
Straight pixelOf(const Picture& picture, int x, int y)
{
    const Picture floats = picture.convertedToDepth(32);
    const float* p = floats.row<float>(y) + std::size_t(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The pixels outside the hole hold exactly the photo's bytes.
void expectUnchangedOutsideTheHole(const Picture& photo, const Picture& result)
{
    ASSERT_EQ(result.size(), photo.size());
    ASSERT_EQ(result.bitsPerComponent(), photo.bitsPerComponent());
    const std::size_t pixelBytes = std::size_t(photo.bytesPerPixel());
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) {
            if (inHole(x, y))
                continue;
            ASSERT_EQ(std::memcmp(photo.scanLine(y) + x * pixelBytes,
                                  result.scanLine(y) + x * pixelBytes, pixelBytes),
                      0)
                << "changed at " << x << "," << y;
        }
}

} // namespace

TEST(FaithfulErase, HalfTransparentPhotoKeepsItsAlphaAndTrueColours)
{
    const Straight orange{0.8f, 0.4f, 0.2f, 0.5f};
    for (int depth : {8, 16, 32}) {
        for (int method : {0, 1}) {
            SCOPED_TRACE("depth " + std::to_string(depth) + " method " + std::to_string(method));
            const Picture photo =
                paintedPicture(photoWidth, photoHeight, depth, [&](int, int) { return orange; });
            const Picture result = erase(photo, method);
            expectUnchangedOutsideTheHole(photo, result);
            const Straight filled = pixelOf(result, holeX + holeSide / 2, holeY + holeSide / 2);
            EXPECT_NEAR(filled.alpha, 0.5f, 0.01f);
            // Premultiplied again by the same alpha: the photo's own samples, not darker ones.
            EXPECT_NEAR(filled.red, 0.4f, 0.01f);
            EXPECT_NEAR(filled.green, 0.2f, 0.01f);
            EXPECT_NEAR(filled.blue, 0.1f, 0.01f);
        }
    }
}

TEST(FaithfulErase, HoleAcrossAnEdgeOfTransparencyTakesEachSidesAlpha)
{
    const int edge = holeX + holeSide / 2;
    const Picture photo = paintedPicture(photoWidth, photoHeight, 8, [&](int x, int) {
        return x < edge ? Straight{0.0f, 0.0f, 0.0f, 0.0f} : Straight{0.3f, 0.6f, 0.9f, 1.0f};
    });
    const Picture result = erase(photo, 1);
    expectUnchangedOutsideTheHole(photo, result);
    for (int y = holeY; y < holeY + holeSide; ++y) {
        EXPECT_LT(pixelOf(result, holeX, y).alpha, 0.1f) << y;
        EXPECT_GT(pixelOf(result, holeX + holeSide - 1, y).alpha, 0.9f) << y;
    }
}

TEST(FaithfulErase, FloatPhotoKeepsBrightValuesAndNeverTurnsInfinite)
{
    const float huge = 1e30f;
    Picture photo = paintedPicture(photoWidth, photoHeight, 32, [&](int x, int y) {
        if (y < 4)
            return Straight{huge, huge, huge, 1.0f};
        if (x < 4)
            return Straight{std::numeric_limits<float>::quiet_NaN(), 0.5f, 0.5f, 1.0f};
        return Straight{4.0f, 2.0f, 0.5f, 1.0f};
    });
    for (int method : {0, 1, 2}) {
        SCOPED_TRACE(method);
        const Picture result = erase(photo, method);
        expectUnchangedOutsideTheHole(photo, result);
        for (int y = holeY; y < holeY + holeSide; ++y)
            for (int x = holeX; x < holeX + holeSide; ++x) {
                const float* p = result.row<float>(y) + std::size_t(x) * 4;
                ASSERT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]))
                    << x << "," << y;
                EXPECT_GT(p[0], 1.0f) << "bright values are not clipped, " << x << "," << y;
            }
    }
}
