// Nearest-neighbour field: settled pixels, progress accounting with the early stop, and the two
// ways a field is seeded from a coarser one.
#include <gtest/gtest.h>

#include "engine/CImageInpainterBase.h"
#include "engine/MaskedImageExt.h"
#include "engine/NNF.h"

namespace {

// A textured image with a rectangular hole; patch flags set as the filler sets them.
MaskedImageExtPtr texturedImage(int width, int height, int holeX, int holeY, int holeSide,
                                int radius)
{
    // Colours are mod-256 mixes of x and y, so nearby patches differ. The hole is the holeSide
    // square at (holeX, holeY); tests pass -100 to put it outside the image, leaving no pixel
    // MASKED.
    MaskedImageExtPtr image(new MaskedImageExt(width, height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            MaskedImage::pixel_t& p = image->pixel(x, y);
            p.red = static_cast<float>((x * 37 + y * 11) % 256);
            p.green = static_cast<float>((x * 5 + y * 23) % 256);
            p.blue = static_cast<float>((x * y) % 256);
            const bool inHole =
                x >= holeX && x < holeX + holeSide && y >= holeY && y < holeY + holeSide;
            p.state = inHole ? MaskedImage::MASKED : MaskedImage::CLEAR;
        }
    }
    // Gradients must be computed after the colours are final, or they would read the initial
    // values.
    image->setGradients();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image->pixel(x, y).patchFlag = image->containsMasked(x, y, radius, MaskedImage::MASKED);
    return image;
}

// Counts the progress callbacks of the engine's class-wide state.
int progressCalls = 0;
// Counts every progress report; the reported value and user data are ignored.
void countProgress(double, void*)
{
    ++progressCalls;
}

class NNFTest : public testing::Test {
protected:
    // Progress, cancel, callback and gradient mode are class-wide engine state. Each test
    // therefore starts from the same setup: gradients on, progress zeroed, no cancel, and reports
    // counted here.
    void SetUp() override
    {
        MaskedImageExt::use_gradients = true;
        CImageInpainterBase::reset_progress();
        CImageInpainterBase::cancel_flag = nullptr;
        CImageInpainterBase::progress_callback = countProgress;
        CImageInpainterBase::user_data = nullptr;
        progressCalls = 0;
    }
    // Clears the callback so tests elsewhere do not report into this counter.
    void TearDown() override { CImageInpainterBase::progress_callback = nullptr; }
};

TEST_F(NNFTest, PixelFarFromTheHoleMapsToItselfAfterOnePass)
{
    constexpr int radius = 2;
    MaskedImageExtPtr source = texturedImage(40, 30, 18, 12, 5, radius);
    // The target is a copy of the source, so every clear pixel can match itself exactly.
    NNF field(source->copy(), source, radius);
    field.randomize();
    field.minimize(1);

    // These pixels lie well away from the hole (columns 18-22, rows 12-16). After one pass each is
    // settled on itself with distance 0.
    for (const auto& [x, y] : {std::pair{2, 2}, std::pair{39, 29}, std::pair{5, 20}}) {
        const NNF::entry_t& e = field.entry(x, y);
        EXPECT_EQ(e.x, x) << "at " << x << "," << y;
        EXPECT_EQ(e.y, y) << "at " << x << "," << y;
        EXPECT_EQ(e.distance, 0) << "at " << x << "," << y;
    }
    // A hole pixel's patch touches the hole, so it never gets a finite match.
    EXPECT_EQ(field.entry(20, 14).distance, MaskedImageExt::kMaxDistance);
}

TEST_F(NNFTest, PassWithoutImprovementStopsEarlyAndReportsTheSkippedWork)
{
    // No hole: every pixel is settled as the identity, so the random search never runs.
    constexpr int width = 12, height = 8, passes = 4;
    // Hole at -100, so every pixel is clear.
    MaskedImageExtPtr source = texturedImage(width, height, -100, -100, 1, 2);
    NNF field(source->copy(), source, 2);
    uint64_t budget = 0;
    // minimize_ProgressCalc adds the work of the given passes over a width x height field to
    // budget.
    NNF::minimize_ProgressCalc(budget, width, height, passes);

    // After a first pass with no improvement, minimize stops yet still advances progress by the
    // whole budget.
    field.minimize(passes);

    EXPECT_EQ(field.improvements(), 0);
    EXPECT_EQ(CImageInpainterBase::progress_curr, budget);
    // One pass of two scans reported row by row, then the three skipped passes at once.
    EXPECT_EQ(progressCalls, 2 * height + 1);
}

TEST_F(NNFTest, FullRunReportsExactlyItsBudget)
{
    constexpr int width = 40, height = 30, passes = 3;
    MaskedImageExtPtr source = texturedImage(width, height, 15, 10, 8, 2);
    MaskedImageExtPtr target = source->copy();
    NNF field(target, source, 2);
    uint64_t budget = 0;
    // The budget is the sum of both parts: randomize is counted by initialize_ProgressCalc, the
    // passes by minimize_ProgressCalc.
    NNF::initialize_ProgressCalc(budget, width, height);
    NNF::minimize_ProgressCalc(budget, width, height, passes);

    field.randomize();
    field.minimize(passes);

    // Equality shows the reported work matches the budget whether or not a pass stops early.
    EXPECT_EQ(CImageInpainterBase::progress_curr, budget);
}

TEST_F(NNFTest, ScaledInitialisationScalesMatchesAndRecomputesDistances)
{
    MaskedImageExtPtr small = texturedImage(10, 8, -100, -100, 1, 1);
    MaskedImageExtPtr large = texturedImage(20, 16, -100, -100, 1, 1);
    NNF coarse(small, small, 1);
    // Every coarse entry matches itself with the marker distance 12345, so a copied distance would
    // show.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            coarse.entry(x, y) = {x, y, 12345};

    NNF fine(large, large, 1);
    // Fine pixel (x, y) reads coarse entry (x / 2, y / 2), and its match is doubled, since 20 / 10
    // = 16 / 8 = 2.
    fine.initialize(coarse);

    // Pixel (7, 5) reads coarse entry (3, 2), whose match (3, 2) doubles to (6, 4).
    const NNF::entry_t& e = fine.entry(7, 5);
    EXPECT_EQ(e.x, 6);
    EXPECT_EQ(e.y, 4);
    // The distance is recomputed on the fine images rather than copying 12345.
    EXPECT_EQ(e.distance, fine.distance(7, 5, 6, 4));
}

TEST_F(NNFTest, BlockInitialisationCopiesCoarseMatchesBlockWise)
{
    // Fine 5 x 4 from coarse 2 x 2: the scales 5/2 and 4/2 are not both whole, so the column
    // blocks are uneven.
    MaskedImageExtPtr small = texturedImage(2, 2, -100, -100, 1, 1);
    MaskedImageExtPtr large = texturedImage(5, 4, -100, -100, 1, 1);
    NNF coarse(small, small, 1);
    coarse.entry(0, 0) = {1, 1, 7};
    coarse.entry(1, 0) = {0, 0, 8};
    coarse.entry(0, 1) = {1, 0, 9};
    coarse.entry(1, 1) = {1, 1, 10};

    NNF fine(large, large, 1);
    // Unlike initialize, each distance is taken unchanged from the coarse entry (7 to 10).
    fine.initializeUpscaled(coarse);

    struct Case {
        int x, y, matchX, matchY, distance;
    };
    // Columns split 0-1 | 2-4, rows 0-1 | 2-3; matches scale by 5/2 and 4/2, clamped to the field.
    const Case cases[] = {
        {0, 0, 2, 2, 7}, {1, 1, 3, 3, 7}, {2, 0, 0, 0, 8},  {4, 1, 2, 1, 8},
        {0, 2, 2, 0, 9}, {1, 3, 3, 1, 9}, {2, 2, 2, 2, 10}, {4, 3, 4, 3, 10},
    };
    // For example, fine (4, 1) lies in the block of coarse (1, 0), whose match (0, 0) leads to the
    // expected (2, 1).
    for (const Case& c : cases) {
        const NNF::entry_t& e = fine.entry(c.x, c.y);
        EXPECT_EQ(e.x, c.matchX) << "at " << c.x << "," << c.y;
        EXPECT_EQ(e.y, c.matchY) << "at " << c.x << "," << c.y;
        EXPECT_EQ(e.distance, c.distance) << "at " << c.x << "," << c.y;
    }
}

TEST_F(NNFTest, BoundedDistanceAgreesWithThePatchDistance)
{
    // Colours with fractions, as downsampled levels have them, so the order of the sum matters.
    MaskedImageExtPtr source = texturedImage(23, 17, 9, 6, 4, 3);
    // Multiples of 0.37 added to red make target and source differ by fractions.
    MaskedImageExtPtr target = source->copy();
    for (int y = 0; y < target->height(); ++y)
        for (int x = 0; x < target->width(); ++x)
            target->pixel(x, y).red += 0.37f * static_cast<float>((x * 7 + y) % 5);
    for (const bool gradients : {false, true}) {
        MaskedImageExt::use_gradients = gradients;
        for (const int radius : {1, 3}) {
            NNF field(target, source, radius);
            for (int i = 0; i < 3000; ++i) {
                // x runs from -1 to 23 and y from -1 to 17, one step past each edge of the 23 x 17
                // target, so centres outside the image are covered.
                const int x = i % 25 - 1, y = (i / 25) % 19 - 1;
                const int xp = (i * 7) % 23, yp = (i * 13) % 17;
                // The plain _distance is the reference that both field methods must reproduce for
                // each gradient mode and radius.
                const int exact = MaskedImageExt::_distance(*target, x, y, *source, xp, yp, radius);
                ASSERT_EQ(field.distance(x, y, xp, yp), exact) << x << "," << y;
                // Limits run from -100 to 69899, so they include values below 0 and above 65535.
                const int limit = (i * 977) % 70000 - 100;
                const int bounded = field.distanceBelow(x, y, xp, yp, limit);
                // Below the limit the bounded result must be exact. Otherwise it may stop early
                // but must report at least the limit.
                if (exact < limit)
                    ASSERT_EQ(bounded, exact) << x << "," << y << " limit " << limit;
                else
                    ASSERT_GE(bounded, limit) << x << "," << y << " limit " << limit;
            }
        }
    }
}

TEST_F(NNFTest, NewFieldIsUnsetAndCountsItsInstance)
{
    // instances counts live fields; leaving the scope must bring it back.
    const int before = NNF::instances;
    {
        MaskedImageExtPtr image = texturedImage(3, 2, -100, -100, 1, 1);
        NNF field(image, image, 1);
        EXPECT_EQ(NNF::instances, before + 1);
        // A field that was neither randomized nor initialized holds -1 in both match coordinates
        // and the distance.
        const NNF::entry_t& e = field.entry(2, 1);
        EXPECT_EQ(e.x, -1);
        EXPECT_EQ(e.y, -1);
        EXPECT_EQ(e.distance, -1);
    }
    EXPECT_EQ(NNF::instances, before);
}

} // namespace
