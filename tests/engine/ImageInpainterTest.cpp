// The erase driver: nothing-to-do runs, the work window, the large-mask limit, forbidden pixels,
// cancel, failure, extra source frames and the dispatch to every method.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EngineBuffer.h"
#include "engine/ImageInpainter.h"

namespace {

using enginetest::EngineBuffer;

// Holds the driver's return code, the text it printed to stdout and its output buffer.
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
    // The output starts as -1 in every float, so a run that never writes the destination shows -1
    // at index 0.
    DriverRun run{0, {}, buffer.output()};
    // A caller that passes no cancel byte still hands the driver a valid byte set to 0.
    unsigned char noCancel = 0;
    // The driver reports through stdout; capturing it lets the tests look for lines such as
    // "Method:", "Time:" and "Cancelled".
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
    // ASSERT_EQ in a void helper returns from the helper only; the calling test goes on with the
    // failure recorded.
    for (int y = 0; y < buffer.height(); ++y) {
        for (int x = 0; x < buffer.width(); ++x) {
            const float* in = buffer.pixel(x, y);
            const float* out =
                output.data() + (static_cast<std::size_t>(y) * buffer.width() + x) * 4;
            ASSERT_EQ(out[0], in[0]);
            ASSERT_EQ(out[1], in[1]);
            ASSERT_EQ(out[2], in[2]);
            // Alpha must come back as 255 even where the input mask was 1.0, as in the forbidden
            // cases.
            ASSERT_EQ(out[3], 255.0f);
        }
    }
}

const float* outputPixel(const DriverRun& run, const EngineBuffer& buffer, int x, int y)
{
    return run.output.data() + (static_cast<std::size_t>(y) * buffer.width() + x) * 4;
}

TEST(ImageInpainter, NothingToFillGivesThePhotoBack)
{
    struct Case {
        const char* name;
        int x, y, w, h;
        float mask;
    };
    // The first case is an empty rectangle, so the mask stays 255. The other two mark pixels
    // forbidden (1.0) with no pixel at 0.0, so nothing is a hole.
    const Case cases[] = {
        {"no hole", 0, 0, 0, 0, 0.0f},
        {"forbidden row", 3, 9, 20, 1, 1.0f},
        {"forbidden block", 3, 3, 20, 10, 1.0f},
    };
    for (const Case& c : cases) {
        EngineBuffer buffer(30, 20);
        buffer.setMask(c.x, c.y, c.w, c.h, c.mask);
        const DriverRun run = runDriver(buffer, 0, 0.5f);
        EXPECT_EQ(run.status, 0) << c.name;
        expectPhotoUnchanged(buffer, run.output);
        // No "Method:" line means the driver returned before any method was dispatched.
        EXPECT_FALSE(contains(run.log, "Method:")) << c.name;
    }
}

// Marks a hole pixel with a colour no fill can give, so that an unfilled pixel shows.
void punchHolePixel(EngineBuffer& buffer, int x, int y)
{
    // A mask of 0.0 marks a hole. Its colour lies outside 0 to 255, so the range check in
    // expectFilledAndElsewhereUnchanged catches a pixel that was never filled.
    buffer.setMask(x, y, 1, 1, 0.0f);
    buffer.setColour(x, y, 1000.0f, -1000.0f, 1000.0f);
}

bool isHole(const EngineBuffer& buffer, int x, int y)
{
    return buffer.pixel(x, y)[3] == 0.0f;
}

// Every hole pixel holds a colour of the photo's range, and every other pixel is exactly the
// photo's.
void expectFilledAndElsewhereUnchanged(const EngineBuffer& buffer, const DriverRun& run)
{
    for (int y = 0; y < buffer.height(); ++y) {
        for (int x = 0; x < buffer.width(); ++x) {
            const float* in = buffer.pixel(x, y);
            const float* out = outputPixel(run, buffer, x, y);
            // Hole pixels are checked only for range, because a fill may take any photo colour;
            // all others must match bit for bit.
            if (isHole(buffer, x, y)) {
                for (int c = 0; c < 3; ++c)
                    ASSERT_TRUE(out[c] >= 0.0f && out[c] <= 255.0f)
                        << "unfilled at " << x << "," << y << ": " << out[c];
                continue;
            }
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(out[c], in[c]) << "changed at " << x << "," << y;
        }
    }
}

TEST(ImageInpainter, ThinHolesAreFilledByEveryMethod)
{
    struct Case {
        const char* name;
        int width, height;
        int x0, y0, dx, dy, length; // a line of pixels from (x0, y0) in steps of (dx, dy)
    };
    const Case cases[] = {
        {"dot", 120, 90, 60, 40, 0, 0, 1},
        {"row", 120, 90, 20, 45, 1, 0, 70},
        {"column", 120, 90, 50, 10, 0, 1, 60},
        {"diagonal", 120, 90, 30, 20, 1, 1, 50},
        {"dot at the corner", 120, 90, 0, 0, 0, 0, 1},
        // Wider than the work image of normal precision: the shrunk image must keep the line.
        {"long row", 1600, 80, 100, 40, 1, 0, 1400},
    };
    for (const Case& c : cases) {
        for (int method : {0, 1, 2}) {
            SCOPED_TRACE(std::string(c.name) + " method " + std::to_string(method));
            EngineBuffer buffer(c.width, c.height);
            for (int i = 0; i < c.length; ++i)
                punchHolePixel(buffer, c.x0 + i * c.dx, c.y0 + i * c.dy);
            // Kept values no engine scale holds exactly come back exactly.
            buffer.setColour(c.x0 + 1, c.y0 + 1, 300.5f, -2.25f, 0.1f);
            // Quality 0 is the lowest setting, which gives the smallest work image.
            const DriverRun run = runDriver(buffer, method, 0.0f);
            ASSERT_EQ(run.status, 0) << run.log;
            expectFilledAndElsewhereUnchanged(buffer, run);
        }
    }
}

TEST(ImageInpainter, HugeAndInvalidColoursNearTheHoleGiveFiniteFillsAndStayAsTheyAre)
{
    const float huge = 1e30f;
    const float infinite = std::numeric_limits<float>::infinity();
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    for (int method : {0, 1}) {
        SCOPED_TRACE(method);
        EngineBuffer buffer(80, 60);
        buffer.setMask(30, 20, 10, 10, 0.0f);
        for (int i = 0; i < 10; ++i) {
            // Huge values sit in the column just left of the 10x10 hole at (30,20), and infinities
            // and NaN in the row just below it.
            buffer.setColour(29, 20 + i, huge, 4.0f * 255, -huge);
            buffer.setColour(30 + i, 30, infinite, notANumber, -infinite);
        }
        const DriverRun run = runDriver(buffer, method, 0.0f);
        ASSERT_EQ(run.status, 0) << run.log;
        for (int y = 0; y < buffer.height(); ++y) {
            for (int x = 0; x < buffer.width(); ++x) {
                const float* in = buffer.pixel(x, y);
                const float* out = outputPixel(run, buffer, x, y);
                if (!isHole(buffer, x, y)) {
                    // memcmp compares bits, so the NaN sample, which never compares equal to
                    // itself, still counts as unchanged.
                    ASSERT_EQ(std::memcmp(in, out, 3 * sizeof(float)), 0) << x << "," << y;
                    continue;
                }
                for (int c = 0; c < 3; ++c)
                    ASSERT_TRUE(std::isfinite(out[c])) << x << "," << y << ": " << out[c];
            }
        }
    }
}

TEST(ImageInpainter, AHoleInAFrameOnePixelHighCannotBeErased)
{
    // A frame one pixel high is refused with status 2 and leaves the destination unwritten.
    EngineBuffer buffer(40, 1);
    buffer.setMask(10, 0, 5, 1, 0.0f);
    const DriverRun run = runDriver(buffer, 1, 0.0f);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output[0], -1.0f) << "the destination is not written";
}

TEST(ImageInpainter, TheWindowHasMarginsOfAtLeastFiftyAndGrowsWithQuality)
{
    struct Case {
        float quality;
        int x, y;
        const char* window;
        const char* warning;
    };
    // The 10x10 box at (95,95) gives 110 = 10 + 2 * 50 at quality 0 and 0.5. At (5,140) the left
    // margin shrinks to 5, giving 0..65 across and 90..200 down. Quality above 1 and below 0 act
    // like 1 and 0, but also warn.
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
        const DriverRun run = runDriver(buffer, 0, c.quality);
        EXPECT_EQ(run.status, 0);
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
    // Half of the frame's pixels are holes, and the driver refuses before any engine runs.
    buffer.setMask(0, 0, 40, 20, 0.0f); // 800 of 1600 pixels
    const DriverRun refused = runDriver(buffer, 0, 0.0f);
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(contains(refused.log, "Large mask canceled"));
    // Unlike the cancelled and no-source runs, this refusal prints no "Time:" line.
    EXPECT_FALSE(contains(refused.log, "Time:"));
    EXPECT_EQ(refused.output[0], -1.0f) << "the destination is not written";

    // Restores one pixel to 255, so 799 holes remain, just under half.
    buffer.setMask(39, 19, 1, 1, 255.0f); // one pixel less: the engine runs
    const DriverRun erased = runDriver(buffer, 1, 0.0f);
    EXPECT_EQ(erased.status, 0);
    EXPECT_FALSE(contains(erased.log, "Large mask canceled"));
}

TEST(ImageInpainter, HolesOfExtraFramesCountTowardTheLimit)
{
    // Each frame has 400 holes, which alone is a quarter of the 1600 pixels. Only their sum of 800
    // reaches the half that is refused.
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
    // A mask of 1.0 marks the pixel forbidden; the fill must keep its colour exactly and report
    // its alpha as 255.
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

// The progress callbacks are plain function pointers given a null context, so they share state
// through these globals. Each run resets both before it starts.
unsigned char cancelByte = 0;
std::vector<double> percents;
// Sets the same byte the driver polls for cancellation, so the run stops after its first progress
// report.
void cancelOnFirstReport(double percent, void*)
{
    percents.push_back(percent);
    cancelByte = 1;
}
void recordPercent(double percent, void*)
{
    percents.push_back(percent);
}

// Holds off until a report of 100 percent, so the cancel comes after all the work is done.
void cancelAtTheEnd(double percent, void*)
{
    percents.push_back(percent);
    if (percent >= 100.0)
        cancelByte = 1;
}

TEST(ImageInpainter, CancellingAtAnyMomentGivesStatusOne)
{
    struct Case {
        const char* name;
        unsigned char before; // the byte as the run starts
        InpaintProgressCallback callback;
    };
    const Case cases[] = {
        {"before the run", 1, recordPercent},
        {"at the first report", 0, cancelOnFirstReport},
        {"at the last report", 0, cancelAtTheEnd},
    };
    for (const Case& c : cases) {
        for (int method : {0, 1, 2}) {
            SCOPED_TRACE(std::string(c.name) + " method " + std::to_string(method));
            EngineBuffer buffer(80, 80);
            buffer.setMask(30, 30, 20, 20, 0.0f);
            cancelByte = c.before;
            percents.clear();
            const DriverRun run = runDriver(buffer, method, 0.0f, &cancelByte, c.callback);
            EXPECT_EQ(run.status, 1);
            // "Time:" must appear after "Cancelled", so a cancelled run still logs its timing.
            const std::size_t cancelled = run.log.find("Cancelled");
            ASSERT_NE(cancelled, std::string::npos) << run.log;
            EXPECT_NE(run.log.find("Time:", cancelled), std::string::npos);
            EXPECT_EQ(run.output[0], -1.0f) << "the destination is not written";
            if (c.before) {
                // A byte already set before the run means no progress is ever reported.
                EXPECT_TRUE(percents.empty());
            }
        }
    }
    // The driver stores the caller's cancel pointer in a static member; it must be null again once
    // a run returns.
    EXPECT_EQ(CImageInpainterBase::cancel_flag, nullptr) << "the caller's byte is let go";
}

TEST(ImageInpainter, AHoleWithoutSourceCannotBeErased)
{
    EngineBuffer buffer(30, 30);
    // Every pixel is forbidden except the 4x4 hole, so no source pixel is left. The driver fails
    // with status 2 but, unlike the large-mask refusal, logs a time.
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
    // Only frame 1's colours change; its mask keeps the 255 from the constructor, so it supplies a
    // uniform (10, 20, 30) source.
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
    // (17,18) lies next to the hole and is forbidden, so it keeps the photo's value.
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
        // The log numbers methods from 1, so method 0 shows as "Method: 1".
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
        // Progress must never go backwards and must end at or below 100 percent.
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
    // A null input, a zero width and a zero frame count are each refused with status 2.
    EXPECT_EQ(inpaint_image(nullptr, output.data(), 4, 4, 0, 1, 0.5f, &cancel, nullptr, nullptr),
              2);
    EXPECT_EQ(
        inpaint_image(buffer.data(), output.data(), 0, 4, 0, 1, 0.5f, &cancel, nullptr, nullptr),
        2);
    EXPECT_EQ(
        inpaint_image(buffer.data(), output.data(), 4, 4, 0, 0, 0.5f, &cancel, nullptr, nullptr),
        2);
    // The captured text is dropped; capturing only keeps the error lines out of the test output.
    testing::internal::GetCapturedStdout();
}

} // namespace
