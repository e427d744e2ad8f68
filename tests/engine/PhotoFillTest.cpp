// Erase method 0 on a real photo: a small hole is filled from its surroundings and nothing outside
// the work window changes.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "TestPhoto.h"
#include "engine/ImageInpainter.h"

namespace {

using enginetest::EngineBuffer;
using enginetest::readPhoto;

// Mean red, green and blue of the output over the pixels for which pick(x, y) holds.
template <class Pick>
std::vector<double> meanColour(const std::vector<float>& output, int width, int height, Pick pick)
{
    // The output holds four floats per pixel in row order. Only the first three channels are
    // summed, each divided by the number of picked pixels.
    std::vector<double> sum(3, 0.0);
    int count = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!pick(x, y))
                continue;
            const float* p = output.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            for (int c = 0; c < 3; ++c)
                sum[c] += p[c];
            ++count;
        }
    }
    for (double& s : sum)
        s /= count;
    return sum;
}

TEST(PhotoFill, ContourInwardFillOfASmallHoleInAPhoto)
{
    const std::unique_ptr<EngineBuffer> photo = readPhoto("coffee.png");
    ASSERT_TRUE(photo);
    const int width = photo->width();
    const int height = photo->height();
    const int holeX = 330, holeY = 150, holeW = 14, holeH = 10;
    auto inHole = [&](int x, int y) {
        return x >= holeX && x < holeX + holeW && y >= holeY && y < holeY + holeH;
    };
    // Gives the hole box the mask value 0 so the engine treats it as the hole.
    photo->setMask(holeX, holeY, holeW, holeH, 0.0f);
    for (int y = holeY; y < holeY + holeH; ++y)
        for (int x = holeX; x < holeX + holeW; ++x)
            photo->setColour(x, y, 1000.0f, -1000.0f, 1000.0f); // (255, 0, 255) when unfilled

    // The destination starts as the buffer's output copy and is written by the engine.
    std::vector<float> output = photo->output();
    unsigned char cancel = 0;
    testing::internal::CaptureStdout();
    // Method 0 with one frame and quality 0. The cancel byte stays 0, so the run completes.
    const int status = inpaint_image(photo->data(), output.data(), width, height, 0, 1, 0.0f,
                                     &cancel, nullptr, nullptr);
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0) << log;
    // The logged window is the hole box grown by 50 on each side: 14 + 100 = 114 wide, 10 + 100 =
    // 110 high.
    EXPECT_NE(log.find("Method: 1 window: [114x110]"), std::string::npos) << log;

    // The work window: the hole box with margins of 50.
    auto inWindow = [&](int x, int y) {
        return x >= holeX - 50 && x < holeX + holeW + 50 && y >= holeY - 50 &&
               y < holeY + holeH + 50;
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float* out = output.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            const float* in = photo->pixel(x, y);
            // Every output pixel, filled or not, has alpha 255.
            ASSERT_EQ(out[3], 255.0f);
            if (inHole(x, y)) {
                ASSERT_FALSE(out[0] == 255.0f && out[1] == 0.0f && out[2] == 255.0f)
                    << "unfilled " << x << "," << y;
            } else if (!inWindow(x, y)) {
                // Outside the window the output must equal the input exactly.
                ASSERT_TRUE(out[0] == in[0] && out[1] == in[1] && out[2] == in[2])
                    << "changed " << x << "," << y;
            }
        }
    }

    // The fill looks like its surroundings: the ring of 10 pixels around the hole.
    auto inRing = [&](int x, int y) {
        // The ring is the 10-pixel band around the hole, with the hole itself excluded.
        return !inHole(x, y) && x >= holeX - 10 && x < holeX + holeW + 10 && y >= holeY - 10 &&
               y < holeY + holeH + 10;
    };
    const std::vector<double> filled = meanColour(output, width, height, inHole);
    const std::vector<double> ring = meanColour(output, width, height, inRing);
    // Each channel's mean over the filled hole must be within 40 of the ring's mean.
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(filled[c], ring[c], 40.0) << "channel " << c;
}

} // namespace
