// Multi-scale filler: work width by quality, patch radius per level, and what a vote guarantees.
#include <gtest/gtest.h>

#include "engine/Inpaint.h"

namespace {

TEST(InpaintTest, WorkWidthShrinksWideWindowsUpToMediumQuality)
{
    struct Case {
        float quality;
        int fullWidth;
        int workWidth;
    };
    const Case cases[] = {
        {0.0f, 3000, 1024},
        {0.5f, 3000, 1024},
        {0.75f, 3000, 2012},
        {1.0f, 3000, 3000},
        // Narrower windows are not enlarged: the work image is then the window itself.
        {0.0f, 600, 1024},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Inpaint::workWidth(c.quality, c.fullWidth), c.workWidth)
            << "quality " << c.quality << " width " << c.fullWidth;
}

TEST(InpaintTest, RadiusPerLevelFollowsTheQuality)
{
    // Maximum radius 4 on a four-level pyramid (coarsest level 3).
    struct Case {
        float quality;
        int radii[4]; // levels 0 to 3
    };
    const Case cases[] = {
        {0.0f, {1, 2, 3, 5}},
        {0.5f, {4, 4, 4, 4}},
        {1.0f, {5, 4, 3, 2}},
    };
    for (const Case& c : cases)
        for (int level = 0; level < 4; ++level)
            EXPECT_EQ(Inpaint::levelRadius(c.quality, 4, level, 3), c.radii[level])
                << "quality " << c.quality << " level " << level;
}

TEST(InpaintTest, OneLevelPyramidCountsAsTheFinestLevel)
{
    EXPECT_EQ(Inpaint::levelRadius(0.0f, 4, 0, 0), 1);
    EXPECT_EQ(Inpaint::levelRadius(0.5f, 4, 0, 0), 4);
    EXPECT_EQ(Inpaint::levelRadius(1.0f, 4, 0, 0), 5);
}

TEST(InpaintTest, ProgressBudgetCountsEveryLevelsRoundsAndPasses)
{
    // Levels 0 and 1: 1 round of 1 pass, then 4 rounds of 3 passes, each pass two scans.
    std::vector<MaskedImageExtPtr> pyramid{MaskedImageExtPtr(new MaskedImageExt(8, 6)),
                                           MaskedImageExtPtr(new MaskedImageExt(4, 3))};
    uint64_t total = 0;
    Inpaint::inpaint_ProgressCalc(total, pyramid);
    EXPECT_EQ(total, 48u * (1 + 2 * 1 * 1) + 12u * (1 + 2 * 4 * 3));
}

// A 1 x 1 field whose only entry matches a chosen source pixel with a chosen distance.
struct OnePixelVote {
    MaskedImageExtPtr target{new MaskedImageExt(1, 1)};
    MaskedImageExtPtr source{new MaskedImageExt(3, 3)};
    NNF field{target, source, 0};
};

TEST(InpaintTest, VoteWritesWholeNumbersAndSkipsPixelsThatAreNotClear)
{
    OnePixelVote v;
    v.source->pixel(1, 1) = {10.7f, 20.2f, 30.9f, 12, 200, MaskedImage::CLEAR, 0};
    v.field.entry(0, 0) = {1, 1, MaskedImageExt::kMaxDistance};
    Inpaint engine(1, 1, 1, 1, 1, nullptr, nullptr, nullptr);

    engine.VoteForPixelsBand(0, 1, v.field, *v.target, *v.source, false, 0);
    const MaskedImage::pixel_t& p = v.target->pixel(0, 0);
    EXPECT_EQ(p.red, 10.0f);
    EXPECT_EQ(p.green, 20.0f);
    EXPECT_EQ(p.blue, 30.0f);
    EXPECT_EQ(p.gradientX, 12);
    EXPECT_EQ(p.gradientY, 200);
    EXPECT_EQ(p.state, MaskedImage::CLEAR);

    // A matched pixel that is not clear gives no vote: the target stays as it was.
    v.source->pixel(1, 1).state = MaskedImage::FORBIDDEN;
    v.target->pixel(0, 0) = {1.0f, 2.0f, 3.0f, 0, 0, MaskedImage::MASKED, 1};
    engine.VoteForPixelsBand(0, 1, v.field, *v.target, *v.source, false, 0);
    EXPECT_EQ(v.target->pixel(0, 0).red, 1.0f);
    EXPECT_EQ(v.target->pixel(0, 0).state, MaskedImage::MASKED);
    EXPECT_EQ(v.target->pixel(0, 0).patchFlag, 1);
}

TEST(InpaintTest, UpscaledVoteFillsATwoByTwoBlockFromTheFinerSource)
{
    OnePixelVote v;
    MaskedImageExtPtr finer(new MaskedImageExt(6, 6));
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
            finer->pixel(2 + i, 4 + j) = {
                static_cast<float>(10 * (i + 2 * j) + 5), 0, 0, 0, 0, MaskedImage::CLEAR, 0};
    MaskedImageExtPtr upscaled(new MaskedImageExt(2, 2));
    v.field.entry(0, 0) = {1, 2, 0};
    Inpaint engine(1, 1, 1, 1, 1, nullptr, nullptr, nullptr);

    engine.VoteForPixelsBand(0, 1, v.field, *upscaled, *finer, true, 0);

    EXPECT_EQ(upscaled->pixel(0, 0).red, 5.0f);
    EXPECT_EQ(upscaled->pixel(1, 0).red, 15.0f);
    EXPECT_EQ(upscaled->pixel(0, 1).red, 25.0f);
    EXPECT_EQ(upscaled->pixel(1, 1).red, 35.0f);
}

} // namespace
