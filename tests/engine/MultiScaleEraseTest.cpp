// Erase methods 1 and 2 through the driver: a real photo's hole is filled at every precision while
// known pixels away from it keep their colour, cancel stops the run, extra source frames are read,
// and a fresh process gives the same result for the same input.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "TestPhoto.h"
#include "engine/ImageInpainter.h"

namespace {

// A hole rectangle, end excluded.
struct Rect {
    int x0, y0, x1, y1;
    bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    // True when (x, y) lies more than margin pixels away from the rectangle.
    bool farFrom(int x, int y, int margin) const
    {
        return x < x0 - margin || x >= x1 + margin || y < y0 - margin || y >= y1 + margin;
    }
};

using enginetest::EngineBuffer;

// Marks a hole and paints it with a colour that clamps to (255, 0, 255), so an unfilled pixel
// shows.
void punchHole(EngineBuffer& frames, const Rect& hole)
{
    for (int y = hole.y0; y < hole.y1; ++y) {
        for (int x = hole.x0; x < hole.x1; ++x) {
            float* p = frames.pixel(x, y);
            p[0] = 1000.0f;
            p[1] = -1000.0f;
            p[2] = 1000.0f;
            p[3] = 0.0f;
        }
    }
}

struct Result {
    int status;
    std::vector<float> output;
    const float* pixel(int width, int x, int y) const
    {
        return output.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

Result erase(const EngineBuffer& frames, int method, float quality, unsigned char* cancel = nullptr,
             InpaintProgressCallback callback = nullptr)
{
    unsigned char noCancel = 0;
    Result result{0, frames.output()};
    testing::internal::CaptureStdout();
    result.status =
        inpaint_image(frames.data(), result.output.data(), frames.width(), frames.height(), method,
                      frames.frames(), quality, cancel ? cancel : &noCancel, callback, nullptr);
    testing::internal::GetCapturedStdout();
    return result;
}

constexpr Rect COFFEE_HOLE{85, 55, 115, 83};

// The part of coffee.png around the cup's rim that the tests erase in.
EngineBuffer coffeeRim()
{
    const auto photo = enginetest::readPhoto("coffee.png", 170, 60, 200, 140);
    if (!photo)
        throw std::runtime_error("cannot read coffee.png");
    return *photo;
}

// FNV-1a over the result's bytes.
uint64_t fingerprint(const std::vector<float>& values)
{
    uint64_t hash = 14695981039346656037ull;
    const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
    for (std::size_t i = 0; i < values.size() * sizeof(float); ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

TEST(MultiScaleErase, FillsEveryHolePixelOfARealPhotoAndKeepsKnownPixelsAway)
{
    const EngineBuffer original = coffeeRim();
    EngineBuffer holed = original;
    punchHole(holed, COFFEE_HOLE);
    for (int method : {1, 2}) {
        for (float quality : {0.0f, 0.5f, 1.0f}) {
            SCOPED_TRACE("method " + std::to_string(method) + " quality " +
                         std::to_string(quality));
            const Result result = erase(holed, method, quality);
            ASSERT_EQ(result.status, 0);
            // The work done adds up to the budget set at the start, early-stopped passes included.
            EXPECT_EQ(CImageInpainterBase::progress_curr, CImageInpainterBase::progress_max);
            double error = 0;
            for (int y = 0; y < original.height(); ++y) {
                for (int x = 0; x < original.width(); ++x) {
                    const float* out = result.pixel(original.width(), x, y);
                    const float* in = original.pixel(x, y);
                    ASSERT_EQ(out[3], 255.0f);
                    if (COFFEE_HOLE.contains(x, y)) {
                        ASSERT_FALSE(out[0] == 255.0f && out[1] == 0.0f && out[2] == 255.0f)
                            << "unfilled at " << x << "," << y;
                        error += std::abs(out[0] - in[0]) + std::abs(out[1] - in[1]) +
                                 std::abs(out[2] - in[2]);
                    } else if (COFFEE_HOLE.farFrom(x, y, 12)) {
                        // Settled as its own match with distance 0: voted back exactly.
                        ASSERT_EQ(out[0], in[0]) << x << "," << y;
                        ASSERT_EQ(out[1], in[1]) << x << "," << y;
                        ASSERT_EQ(out[2], in[2]) << x << "," << y;
                    }
                }
            }
            const int holePixels =
                (COFFEE_HOLE.x1 - COFFEE_HOLE.x0) * (COFFEE_HOLE.y1 - COFFEE_HOLE.y0);
            // The fill continues the photo: far below the error of a flat or garbage fill.
            EXPECT_LT(error / (3.0 * holePixels), 40.0);
        }
    }
}

unsigned char cancelByte = 0;
void cancelOnFirstReport(double, void*)
{
    cancelByte = 1;
}

TEST(MultiScaleErase, CancelDuringTheRunGivesStatusOne)
{
    EngineBuffer holed = coffeeRim();
    punchHole(holed, COFFEE_HOLE);
    for (int method : {1, 2}) {
        cancelByte = 0;
        const Result result = erase(holed, method, 0.5f, &cancelByte, cancelOnFirstReport);
        EXPECT_EQ(result.status, 1) << method;
        EXPECT_EQ(result.output[0], -1.0f) << "the destination is not written";
    }
}

TEST(MultiScaleErase, ExtraSourceFramesAreRead)
{
    // The photo offers no source at all (forbidden around the hole); the second frame does.
    constexpr int side = 40;
    EngineBuffer frames(side, side, 2);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            float* photo = frames.pixel(x, y, 0);
            photo[0] = 200.0f;
            photo[1] = 200.0f;
            photo[2] = 200.0f;
            photo[3] = 1.0f;
            float* extra = frames.pixel(x, y, 1);
            extra[0] = 10.0f;
            extra[1] = 20.0f;
            extra[2] = 30.0f;
            extra[3] = 255.0f;
        }
    }
    constexpr Rect hole{17, 17, 23, 22};
    punchHole(frames, hole);
    for (int method : {1, 2}) {
        const Result result = erase(frames, method, 0.5f);
        ASSERT_EQ(result.status, 0) << method;
        for (int y = hole.y0; y < hole.y1; ++y) {
            for (int x = hole.x0; x < hole.x1; ++x) {
                const float* p = result.pixel(side, x, y);
                // Weighted averages are truncated, so a float sum just below a whole number
                // loses 1.
                EXPECT_NEAR(p[0], 10.0f, 1.0f) << method << " at " << x << "," << y;
                EXPECT_NEAR(p[1], 20.0f, 1.0f) << method << " at " << x << "," << y;
                EXPECT_NEAR(p[2], 30.0f, 1.0f) << method << " at " << x << "," << y;
            }
        }
        EXPECT_EQ(result.pixel(side, 0, 0)[0], 200.0f) << "forbidden pixels keep their colour";
    }
    // The same photo alone has nothing to fill from.
    EXPECT_EQ(erase(frames.firstFrameOnly(), 1, 0.5f).status, 2);
}

// Run by the test below in a fresh process: prints the fingerprints of a method 1 and a method 2
// run, one after the other.
TEST(MultiScaleErase, DISABLED_PrintFingerprint)
{
    EngineBuffer holed = coffeeRim();
    punchHole(holed, COFFEE_HOLE);
    std::printf("fingerprint=");
    for (int method : {1, 2}) {
        const Result result = erase(holed, method, 0.5f);
        std::printf("%d:%llu ", result.status,
                    static_cast<unsigned long long>(fingerprint(result.output)));
    }
    std::printf("\n");
}

// The fingerprints printed by a fresh run of this program.
std::string fingerprintsInFreshProcess()
{
    const std::string command = "/proc/" + std::to_string(getpid()) +
                                "/exe --gtest_also_run_disabled_tests "
                                "--gtest_filter=MultiScaleErase.DISABLED_PrintFingerprint";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return "no process";
    std::array<char, 512> line{};
    while (std::fgets(line.data(), line.size(), pipe.get())) {
        const std::string text = line.data();
        if (text.rfind("fingerprint=", 0) == 0)
            return text;
    }
    return "no fingerprint";
}

TEST(MultiScaleErase, FreshProcessesGiveTheSameResult)
{
    // Votes and downsampling run on worker threads: their scheduling must not show in the result.
    const std::string first = fingerprintsInFreshProcess();
    EXPECT_EQ(first.rfind("fingerprint=0:", 0), 0u) << first;
    EXPECT_NE(first.find(" 0:"), std::string::npos) << first;
    EXPECT_EQ(fingerprintsInFreshProcess(), first);
}

} // namespace
