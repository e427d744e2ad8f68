// The erase driver: nothing-to-do runs, the work window, the large-mask limit, forbidden pixels,
// cancel, failure, extra source frames and the dispatch to every method.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EngineBuffer.h"
#include "engine/ImageInpainter.h"

namespace {

using enginetest::EngineBuffer;

struct DriverRun {
    int status;
    std::string log;
    std::vector<float> output;
};

// Runs the driver on the buffer, capturing its log lines.
DriverRun runDriver(const EngineBuffer& buffer, int method, float quality,
                    unsigned char* cancel = nullptr, InpaintProgressCallback callback = nullptr,
                    void* context = nullptr)
{
    DriverRun run{0, {}, buffer.output()};
    unsigned char noCancel = 0;
    testing::internal::CaptureStdout();
    run.status =
        inpaint_image(buffer.data(), run.output.data(), buffer.width(), buffer.height(), method,
                      buffer.frames(), quality, cancel ? cancel : &noCancel, callback, context);
    run.log = testing::internal::GetCapturedStdout();
    return run;
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The output equals frame 0 with every mask value 255.
void expectPhotoUnchanged(const EngineBuffer& buffer, const std::vector<float>& output)
{
    for (int y = 0; y < buffer.height(); ++y) {
        for (int x = 0; x < buffer.width(); ++x) {
            const float* in = buffer.pixel(x, y);
            const float* out =
                output.data() + (static_cast<std::size_t>(y) * buffer.width() + x) * 4;
            ASSERT_EQ(out[0], in[0]);
            ASSERT_EQ(out[1], in[1]);
            ASSERT_EQ(out[2], in[2]);
            ASSERT_EQ(out[3], 255.0f);
        }
    }
}

const float* outputPixel(const DriverRun& run, const EngineBuffer& buffer, int x, int y)
{
    return run.output.data() + (static_cast<std::size_t>(y) * buffer.width() + x) * 4;
}

TEST(ImageInpainter, NoHoleOrAHoleOnePixelThickGivesThePhotoBack)
{
    struct Case {
        const char* name;
        int x, y, w, h;
        float mask;
    };
    const Case cases[] = {
        {"no hole", 0, 0, 0, 0, 0.0f},        {"single pixel", 12, 9, 1, 1, 0.0f},
        {"single row", 3, 9, 20, 1, 0.0f},    {"single column", 12, 2, 1, 15, 0.0f},
        {"forbidden row", 3, 9, 20, 1, 1.0f},
    };
    for (const Case& c : cases) {
        EngineBuffer buffer(30, 20);
        buffer.setMask(c.x, c.y, c.w, c.h, c.mask);
        const DriverRun run = runDriver(buffer, 0, 0.5f);
        EXPECT_EQ(run.status, 0) << c.name;
        expectPhotoUnchanged(buffer, run.output);
        EXPECT_FALSE(contains(run.log, "Method:")) << c.name;
    }
}

TEST(ImageInpainter, TheWindowHasMarginsOfAtLeastFiftyAndGrowsWithQuality)
{
    // The cancel byte is set, so each run stops at its first filled pixel.
    struct Case {
        float quality;
        int x, y;
        const char* window;
        const char* warning;
    };
    const Case cases[] = {
        {0.0f, 95, 95, "[110x110]", nullptr},
        {0.5f, 95, 95, "[110x110]", nullptr},
        {0.0f, 5, 140, "[65x110]", nullptr},   // cut at the frame's edges
        {0.75f, 95, 95, "[200x200]", nullptr}, // box 105 wide: margins reach both edges
        {1.0f, 5, 5, "[200x200]", nullptr},
        {1.7f, 95, 95, "[200x200]", "WARNING! inpaint_image: quality > 1.000000"},
        {-0.3f, 95, 95, "[110x110]", "WARNING! inpaint_image: quality < 0.000000"},
    };
    for (const Case& c : cases) {
        EngineBuffer buffer(200, 200);
        buffer.setMask(c.x, c.y, 10, 10, 0.0f);
        unsigned char cancel = 1;
        const DriverRun run = runDriver(buffer, 0, c.quality, &cancel);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(contains(run.log, std::string("Method: 1 window: ") + c.window))
            << c.quality << " " << run.log;
        if (c.warning)
            EXPECT_TRUE(contains(run.log, c.warning)) << run.log;
        else
            EXPECT_FALSE(contains(run.log, "WARNING")) << run.log;
    }
}

TEST(ImageInpainter, HolesOnHalfTheFrameAreRefused)
{
    EngineBuffer buffer(40, 40);
    buffer.setMask(0, 0, 40, 20, 0.0f); // 800 of 1600 pixels
    unsigned char cancel = 1;
    const DriverRun refused = runDriver(buffer, 0, 0.0f, &cancel);
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(contains(refused.log, "Large mask canceled"));
    EXPECT_FALSE(contains(refused.log, "Time:"));
    EXPECT_EQ(refused.output[0], -1.0f) << "the destination is not written";

    buffer.setMask(39, 19, 1, 1, 255.0f); // one pixel less: the engine runs
    const DriverRun erased = runDriver(buffer, 0, 0.0f, &cancel);
    EXPECT_EQ(erased.status, 1);
    EXPECT_FALSE(contains(erased.log, "Large mask canceled"));
}

TEST(ImageInpainter, HolesOfExtraFramesCountTowardTheLimit)
{
    EngineBuffer buffer(40, 40, 2);
    buffer.setMask(0, 0, 40, 10, 0.0f);
    buffer.setMask(0, 0, 40, 10, 0.0f, 1);
    const DriverRun refused = runDriver(buffer, 0, 0.0f);
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(contains(refused.log, "Large mask canceled"));
}

TEST(ImageInpainter, AForbiddenPixelKeepsItsColourInsideTheWindow)
{
    EngineBuffer buffer(60, 60);
    buffer.setMask(28, 28, 5, 5, 0.0f);
    buffer.setMask(27, 30, 1, 1, 1.0f); // next to the hole, inside every pasted patch
    buffer.setColour(27, 30, 1.0f, 2.0f, 3.0f);
    const DriverRun run = runDriver(buffer, 0, 0.0f);
    ASSERT_EQ(run.status, 0) << run.log;
    const float* kept = outputPixel(run, buffer, 27, 30);
    EXPECT_EQ(kept[0], 1.0f);
    EXPECT_EQ(kept[1], 2.0f);
    EXPECT_EQ(kept[2], 3.0f);
    EXPECT_EQ(kept[3], 255.0f);
}

unsigned char cancelByte = 0;
std::vector<double> percents;
void cancelOnFirstReport(double percent, void*)
{
    percents.push_back(percent);
    cancelByte = 1;
}
void recordPercent(double percent, void*)
{
    percents.push_back(percent);
}

TEST(ImageInpainter, CancellingDuringTheRunGivesStatusOne)
{
    EngineBuffer buffer(80, 80);
    buffer.setMask(30, 30, 20, 20, 0.0f);
    cancelByte = 0;
    percents.clear();
    const DriverRun run = runDriver(buffer, 0, 0.0f, &cancelByte, cancelOnFirstReport);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(percents.size(), 1u);
    const std::size_t cancelled = run.log.find("Cancelled");
    ASSERT_NE(cancelled, std::string::npos);
    EXPECT_NE(run.log.find("Time:", cancelled), std::string::npos);
    EXPECT_EQ(run.output[0], -1.0f) << "the destination is not written";
}

TEST(ImageInpainter, AHoleWithoutSourceCannotBeErased)
{
    EngineBuffer buffer(30, 30);
    buffer.setMask(0, 0, 30, 30, 1.0f);
    buffer.setMask(13, 13, 4, 4, 0.0f);
    const DriverRun run = runDriver(buffer, 0, 0.5f);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(contains(run.log, "Cannot Inpaint"));
    EXPECT_TRUE(contains(run.log, "Time:"));
    EXPECT_EQ(run.output[0], -1.0f);
}

TEST(ImageInpainter, AnExtraFrameServesAsSourceWhenThePhotoHasNone)
{
    EngineBuffer buffer(40, 40, 2);
    buffer.setMask(0, 0, 40, 40, 1.0f);
    buffer.setMask(18, 18, 4, 4, 0.0f);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            buffer.setColour(x, y, 10.0f, 20.0f, 30.0f, 1);
    const DriverRun run = runDriver(buffer, 0, 0.5f);
    ASSERT_EQ(run.status, 0) << run.log;
    for (int y = 18; y < 22; ++y) {
        for (int x = 18; x < 22; ++x) {
            const float* p = outputPixel(run, buffer, x, y);
            EXPECT_EQ(p[0], 10.0f);
            EXPECT_EQ(p[1], 20.0f);
            EXPECT_EQ(p[2], 30.0f);
        }
    }
    EXPECT_EQ(outputPixel(run, buffer, 17, 18)[0], buffer.pixel(17, 18)[0]) << "forbidden";
}

TEST(ImageInpainter, EveryMethodFillsTheHoleAndReportsProgressInOrder)
{
    for (int method : {0, 1, 2}) {
        EngineBuffer buffer(64, 48);
        buffer.setMask(30, 20, 6, 5, 0.0f);
        for (int y = 20; y < 25; ++y)
            for (int x = 30; x < 36; ++x)
                buffer.setColour(x, y, 1000.0f, -1000.0f, 1000.0f); // (255, 0, 255) when unfilled
        percents.clear();
        const DriverRun run = runDriver(buffer, method, 0.5f, nullptr, recordPercent);
        ASSERT_EQ(run.status, 0) << method << run.log;
        EXPECT_TRUE(contains(run.log, "Method: " + std::to_string(method + 1)));
        for (int y = 20; y < 25; ++y) {
            for (int x = 30; x < 36; ++x) {
                const float* p = outputPixel(run, buffer, x, y);
                EXPECT_FALSE(p[0] == 255.0f && p[1] == 0.0f && p[2] == 255.0f)
                    << method << ": " << x << "," << y;
            }
        }
        EXPECT_EQ(outputPixel(run, buffer, 0, 0)[0], buffer.pixel(0, 0)[0]);
        ASSERT_FALSE(percents.empty()) << method;
        for (std::size_t i = 1; i < percents.size(); ++i)
            EXPECT_GE(percents[i], percents[i - 1]) << method;
        EXPECT_LE(percents.back(), 100.0);
    }
}

TEST(ImageInpainter, BadArgumentsCannotBeErased)
{
    EngineBuffer buffer(4, 4);
    std::vector<float> output = buffer.output();
    unsigned char cancel = 0;
    testing::internal::CaptureStdout();
    EXPECT_EQ(inpaint_image(nullptr, output.data(), 4, 4, 0, 1, 0.5f, &cancel, nullptr, nullptr),
              2);
    EXPECT_EQ(
        inpaint_image(buffer.data(), output.data(), 0, 4, 0, 1, 0.5f, &cancel, nullptr, nullptr),
        2);
    EXPECT_EQ(
        inpaint_image(buffer.data(), output.data(), 4, 4, 0, 0, 0.5f, &cancel, nullptr, nullptr),
        2);
    testing::internal::GetCapturedStdout();
}

} // namespace
