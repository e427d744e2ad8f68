// The engines' shared progress and cancel state.
#include <vector>

#include <gtest/gtest.h>

#include "engine/CImageInpainter.h"
#include "engine/CImageInpainterBase.h"

namespace {

// Percents received by the callback, shared by every test in the fixture and cleared in SetUp.
std::vector<double> reported;
void recordProgress(double percent, void* context)
{
    // The context pointer given at construction comes back unchanged on each report.
    EXPECT_EQ(context, &reported);
    reported.push_back(percent);
}

class CImageInpainterBaseProgress : public testing::Test {
protected:
    void SetUp() override
    {
        reported.clear();
        // Constructing the engine also installs `cancel` as the shared static cancel flag, as the
        // next test checks.
        engine = std::make_unique<CImageInpainter>(10, 10, 10, 10, 1, &cancel, recordProgress,
                                                   &reported);
    }
    // cancel_flag is static and points at this fixture's member; left set, it would outlive the
    // fixture.
    void TearDown() override { CImageInpainterBase::cancel_flag = nullptr; }

    unsigned char cancel = 0;
    std::unique_ptr<CImageInpainter> engine;
};

TEST_F(CImageInpainterBaseProgress, ConstructionResetsTheCountersAndTakesTheCallerState)
{
    // The counters are static, so a dirty value shows that constructing a second engine resets
    // them.
    CImageInpainterBase::progress_curr = 17;
    CImageInpainter other(10, 10, 10, 10, 1, &cancel, recordProgress, &reported);
    EXPECT_EQ(CImageInpainterBase::progress_curr, 0u);
    EXPECT_EQ(CImageInpainterBase::progress_max, 0u);
    EXPECT_EQ(CImageInpainterBase::cancel_flag, &cancel);
    EXPECT_EQ(other.quality(), CImageInpainterBase::QUALITY_MEDIUM);
}

TEST_F(CImageInpainterBaseProgress, ReportsTheRoundedUpPercentOncePerStep)
{
    struct Case {
        uint64_t max, step, units;
        std::vector<double> expected;
    };
    // Step 0 reports each unit: 1/3 rounds up to 34, then 67 and 100; step 50 of 200 reports every
    // 50 units; 12 units of max 10 with step 4 report at 4, 8 and 12, the last held to 100.
    const Case cases[] = {
        {3, 0, 3, {34, 67, 100}},
        {200, 50, 200, {25, 50, 75, 100}},
        {10, 4, 12, {40, 80, 100}}, // never above 100
    };
    for (const Case& c : cases) {
        reported.clear();
        // The counters are static, so each case starts from zero.
        CImageInpainterBase::reset_progress();
        CImageInpainterBase::progress_max = c.max;
        CImageInpainterBase::progress_step = c.step;
        for (uint64_t i = 0; i < c.units; ++i)
            CImageInpainterBase::on_progress_step(1);
        EXPECT_EQ(reported, c.expected) << "max " << c.max;
    }
}

TEST_F(CImageInpainterBaseProgress, AStepTestsTheCancelByteAfterReporting)
{
    CImageInpainterBase::progress_max = 10;
    cancel = 1;
    // A step of 5 against a maximum of 10 first reports 50 and only then sees the cancel byte and
    // throws.
    EXPECT_THROW(CImageInpainterBase::on_progress_step(5), CImageInpainterBase::ExceptionCancel);
    EXPECT_EQ(reported, std::vector<double>{50});
    // The free functions read the same shared cancel byte.
    EXPECT_THROW(throw_if_inpaint_cancelled(), CImageInpainterBase::ExceptionCancel);
    cancel = 0;
    EXPECT_NO_THROW(on_inpaint_progress_step(1));
}

TEST_F(CImageInpainterBaseProgress, TheImageIsMadeOnceWithTheFramesStacked)
{
    // Three 6 x 4 frames are stacked vertically into one image 6 wide and 12 high.
    CImageInpainter stacked(10, 10, 6, 4, 3, &cancel, recordProgress, &reported);
    const MaskedImagePtr image = stacked.getImage();
    EXPECT_EQ(image->width(), 6);
    EXPECT_EQ(image->height(), 12);
    // getImage() keeps returning the same image until dropImage(); after that a new one is made.
    EXPECT_TRUE(stacked.getImage() == image);
    stacked.dropImage();
    EXPECT_FALSE(stacked.getImage() == image);
}

} // namespace
