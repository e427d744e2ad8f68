// The front end's engine buffer: sample scales per depth, the 385 mask rule, masks smaller or
// larger than the photo, extra frames, and the result written back at the photo's depth.
#include "engine/frontend/ImageProcessor.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Copies the samples' raw bytes in native order, so 16-bit and float samples keep their values
// inside the byte vector Picture takes.
template <class Sample>
Picture pictureOf(int width, int height, int depth, const std::vector<Sample>& samples)
{
    std::vector<std::uint8_t> bytes(samples.size() * sizeof(Sample));
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return Picture::fromPixels(width, height, depth, std::move(bytes));
}

// An 8-bit opaque picture whose every pixel is (red, green, blue).
Picture filled(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    std::vector<std::uint8_t> samples;
    // Four samples per pixel, with alpha held at 255.
    for (int i = 0; i < width * height; ++i)
        samples.insert(samples.end(), {red, green, blue, 255});
    return pictureOf(width, height, 8, samples);
}

// Holds the interleaved RGBA float buffer of every frame, plus the size and frame count written
// through the out-pointers. maskAt reads the fourth sample of pixel (x, y) in the first frame,
// which is where the mask's verdict lands.
struct Stacked {
    std::vector<float> buffer;
    int width = 0, height = 0, frames = 0;
    float maskAt(int x, int y) const { return buffer[(std::size_t(y) * width + x) * 4 + 3]; }
};

Stacked stack(const std::vector<Picture>& images, const Picture& mask)
{
    Stacked s;
    // An empty buffer is what a refused input gives back.
    s.buffer = ImageProcessor::instance().mallocPixelsFromImageArray(images, mask, &s.width,
                                                                     &s.height, &s.frames);
    return s;
}

} // namespace

TEST(EngineBuffer, MaskHolesFromTheColourSum)
{
    struct Case {
        std::uint8_t red, green, blue;
        float expected;
    };
    // The cases bracket a threshold on red + green + blue. Sums of 128 * 3 = 384 and 255 + 129 + 0
    // = 384 stay kept (255), while 129 + 128 + 128 = 385 and 255 + 130 + 0 = 385 become holes (0).
    const Case cases[] = {
        {0, 0, 0, 255.0f},     {128, 128, 128, 255.0f}, {129, 128, 128, 0.0f},
        {255, 255, 255, 0.0f}, {255, 130, 0, 0.0f},     {255, 129, 0, 255.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.red) << "," << int(c.green) << "," << int(c.blue));
        // The photo's colour plays no part; only the mask pixel decides the fourth sample.
        const Stacked s = stack({filled(2, 2, 10, 20, 30)}, filled(2, 2, c.red, c.green, c.blue));
        EXPECT_EQ(s.maskAt(1, 1), c.expected);
    }
}

TEST(EngineBuffer, SamplesOfEachDepthOnTheEngineScale)
{
    const Picture eight = pictureOf<std::uint8_t>(1, 1, 8, {200, 0, 255, 255});
    const Picture sixteen = pictureOf<std::uint16_t>(1, 1, 16, {1000, 65535, 0, 65535});
    const Picture floating = pictureOf<float>(1, 1, 32, {0.5f, 1.0f, 2.0f, 1.0f});
    // 8-bit samples pass unchanged. With an empty mask the fourth sample is 255 for every depth.
    EXPECT_EQ(stack({eight}, {}).buffer, (std::vector<float>{200, 0, 255, 255}));
    // 16-bit samples are scaled by 0.003921569 (about 1/255), so 65535 becomes about 257. Float
    // samples are scaled by 255 and not clamped, so 2.0 becomes 510.
    EXPECT_EQ(stack({sixteen}, {}).buffer,
              (std::vector<float>{1000 * 0.003921569f, 65535 * 0.003921569f, 0, 255}));
    EXPECT_EQ(stack({floating}, {}).buffer, (std::vector<float>{127.5f, 255, 510, 255}));
}

TEST(EngineBuffer, MaskSmallerThanThePhotoLeavesTheRestKept)
{
    // Only the 3 x 2 top-left corner lies under the white mask; pixels the mask does not reach
    // stay kept.
    const Stacked s = stack({filled(6, 4, 1, 2, 3)}, filled(3, 2, 255, 255, 255));
    ASSERT_EQ(s.width, 6);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(s.maskAt(x, y), x < 3 && y < 2 ? 0.0f : 255.0f) << x << "," << y;
}

TEST(EngineBuffer, MaskLargerThanThePhotoIsCut)
{
    const Stacked s = stack({filled(4, 3, 1, 2, 3)}, filled(50, 40, 255, 255, 255));
    // The buffer takes the photo's 4 x 3 size; the mask's extra pixels are ignored.
    ASSERT_EQ(s.buffer.size(), std::size_t(4 * 3 * 4));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(s.maskAt(x, y), 0.0f);
}

TEST(EngineBuffer, SixteenBitMaskFollowsTheSameRule)
{
    // Converted to 16 bits, the 385-sum colour must still mark a hole, so the mask rule sees the
    // same sum whatever the mask's depth.
    const Picture mask = filled(2, 1, 129, 128, 128).convertedToDepth(16);
    EXPECT_EQ(stack({filled(2, 1, 0, 0, 0)}, mask).maskAt(0, 0), 0.0f);
}

TEST(EngineBuffer, ExtraFramesStackAfterThePhotoAllKept)
{
    const Stacked s =
        stack({filled(3, 2, 1, 1, 1), filled(3, 2, 9, 8, 7)}, filled(3, 2, 255, 255, 255));
    ASSERT_EQ(s.frames, 2);
    ASSERT_EQ(s.buffer.size(), std::size_t(2 * 3 * 2 * 4));
    // The second frame starts after the first frame's 3 * 2 pixels of four floats. Its fourth
    // sample is 255 even though the white mask makes the first frame's fourth sample 0.
    const float* second = s.buffer.data() + 3 * 2 * 4;
    EXPECT_EQ(second[0], 9.0f);
    EXPECT_EQ(second[3], 255.0f);
    EXPECT_EQ(s.maskAt(0, 0), 0.0f);
}

TEST(EngineBuffer, RefusesFramesThatDoNotMatchThePhoto)
{
    const Picture photo = filled(4, 4, 1, 1, 1);
    const std::vector<std::vector<Picture>> refused = {
        {photo, filled(4, 3, 1, 1, 1)},                      // other size
        {photo, filled(40, 40, 1, 1, 1)},                    // larger: never read out of bounds
        {photo, filled(4, 4, 1, 1, 1).convertedToDepth(16)}, // other depth
        {photo, Picture()},
        {Picture()},
    };
    // Each refused list must both stack to an empty buffer and make inpaintImageArray return null
    // with the cannot-erase status.
    for (const auto& images : refused) {
        EXPECT_TRUE(stack(images, {}).buffer.empty());
        // Starting from -1 shows the status was actually written.
        int status = -1;
        EXPECT_TRUE(ImageProcessor::instance()
                        .inpaintImageArray(images, {}, 0, 0.0f, &status, nullptr)
                        .isNull());
        EXPECT_EQ(status, ImageProcessor::kStatusCannotErase);
    }
}

TEST(EngineBuffer, NothingToEraseGivesThePhotoBackExactlyAtItsDepth)
{
    const Picture sixteen =
        pictureOf<std::uint16_t>(2, 1, 16, {65535, 1000, 0, 65535, 65025, 1, 2, 65535});
    const Picture floating = pictureOf<float>(1, 1, 32, {0.5f, 0.25f, 3.0f, 1.0f});
    const Picture eight = pictureOf<std::uint8_t>(1, 1, 8, {7, 8, 9, 255});
    // All-black mask: a sum of 0, so no pixel is a hole.
    const Picture noHoles = filled(2, 1, 0, 0, 0);

    int status = -1;
    const Picture deep =
        ImageProcessor::instance().inpaintImage(sixteen, noHoles, 1, 0.0f, &status, nullptr);
    ASSERT_EQ(status, ImageProcessor::kStatusDone);
    // The result keeps the photo's 16-bit depth rather than the engine's float scale.
    ASSERT_EQ(deep.bitsPerComponent(), 16);
    const std::uint16_t* row = deep.row<std::uint16_t>(0);
    EXPECT_EQ(row[0], 65535); // kept pixels are never run through the engine's scale
    EXPECT_EQ(row[1], 1000);
    EXPECT_EQ(row[2], 0);
    EXPECT_EQ(row[3], 65535); // opaque
    EXPECT_EQ(row[4], 65025);
    EXPECT_EQ(row[5], 1);
    EXPECT_EQ(row[7], 65535);

    const Picture light =
        ImageProcessor::instance().inpaintImage(floating, noHoles, 0, 0.0f, &status, nullptr);
    ASSERT_EQ(light.bitsPerComponent(), 32);
    EXPECT_FLOAT_EQ(light.row<float>(0)[0], 0.5f);
    EXPECT_FLOAT_EQ(light.row<float>(0)[2], 3.0f);

    const Picture bytes =
        ImageProcessor::instance().inpaintImage(eight, noHoles, 2, 0.0f, &status, nullptr);
    EXPECT_EQ(bytes.row<std::uint8_t>(0)[2], 9);
    // The colour space of the input photo is carried over to the result.
    EXPECT_EQ(bytes.colorSpace(), eight.colorSpace());
}

TEST(EngineBuffer, EmptyArrayLeavesTheStatusAlone)
{
    // The sentinel 42 shows an empty array returns null without writing the status, unlike the
    // refused lists, which set cannot-erase.
    int status = 42;
    EXPECT_TRUE(
        ImageProcessor::instance().inpaintImageArray({}, {}, 0, 0.0f, &status, nullptr).isNull());
    EXPECT_EQ(status, 42);
}
