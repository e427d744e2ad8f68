// Patch distance, similarity table and the run-length list of clear pixels.
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/CImageInpainterBase.h"
#include "engine/MaskedImageExt.h"

namespace {

// Builds a width x height image whose pixels all carry the given red, zero in the other numeric
// fields and state CLEAR. Gradients are never computed here, so they stay 0. The run list is not
// built here either, so tests that read points() call commit_changes first.
MaskedImageExtPtr uniformImage(int width, int height, float red)
{
    MaskedImageExtPtr image(new MaskedImageExt(width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image->pixel(x, y) = {red, 0, 0, 0, 0, MaskedImage::CLEAR, 0};
    return image;
}

class MaskedImageExtDistance : public testing::Test {
protected:
    // use_gradients is class-wide, so a test that switches it on would otherwise change the
    // distances of every later test.
    void TearDown() override { MaskedImageExt::use_gradients = false; }
};

TEST_F(MaskedImageExtDistance, MatchesTheWeightedSumOfSquaredDifferences)
{
    const MaskedImageExtPtr a = uniformImage(5, 5, 0.0f);
    const MaskedImageExtPtr b = uniformImage(5, 5, 10.0f);
    struct Case {
        bool gradients;
        int expected;
    };
    // 9 pixels x 100 over 9 penalties, times 65535.
    for (const Case c : {Case{false, 25}, Case{true, 20}}) {
        // Both images are flat and their gradients are all zero, yet with gradients on the same
        // colour gap scores 20 instead of 25. The mode changes the result even when no gradient
        // differs.
        MaskedImageExt::use_gradients = c.gradients;
        // A patch compared with itself scores 0 in either mode.
        EXPECT_EQ(MaskedImageExt::_distance(*a, 2, 2, *a, 2, 2, 1), 0);
        // Centre (1, 3) keeps the whole radius-1 patch of b inside the 5 x 5 image, so all 9
        // offsets are compared.
        EXPECT_EQ(MaskedImageExt::_distance(*a, 2, 2, *b, 1, 3, 1), c.expected) << c.gradients;
    }
}

TEST_F(MaskedImageExtDistance, MissingOffsetsCountAsFullPenalties)
{
    const MaskedImageExtPtr a = uniformImage(5, 5, 30.0f);
    // At the corner 5 of the 9 offsets fall outside: 5 / 9 of the range.
    EXPECT_EQ(MaskedImageExt::_distance(*a, 0, 0, *a, 0, 0, 1), 36408);
    // The score is the same when the target patch is cut by the corner and the source patch at the
    // centre is whole. 65535 x 5 / 9 = 36408.3, truncated to 36408.
    EXPECT_EQ(MaskedImageExt::_distance(*a, 0, 0, *a, 2, 2, 1), 36408);
}

TEST_F(MaskedImageExtDistance, GivesTheMaximumForHolesAndCentresOutside)
{
    const MaskedImageExtPtr a = uniformImage(5, 5, 30.0f);
    const MaskedImageExtPtr b = uniformImage(5, 5, 30.0f);
    // (3, 3) lies inside the radius-1 patch around (2, 2), so the hole sits in the b patch
    // compared below.
    b->pixel(3, 3).state = MaskedImage::MASKED;
    // A hole in the source patch gives the maximum whatever the colours.
    EXPECT_EQ(MaskedImageExt::_distance(*a, 2, 2, *b, 2, 2, 1), 65535);
    EXPECT_EQ(MaskedImageExt::_distance(*b, 2, 2, *a, 2, 2, 1), 65535);
    // With radius 0 only the centres (2, 2) and (1, 1) are compared. Both are clear and equal, so
    // the hole at (3, 3) does not count.
    EXPECT_EQ(MaskedImageExt::_distance(*a, 2, 2, *b, 1, 1, 0), 0)
        << "the hole is outside radius 0";
    // A target centre one past the last column gives the maximum even though most of its patch
    // would lie inside.
    EXPECT_EQ(MaskedImageExt::_distance(*a, 5, 2, *b, 1, 1, 1), 65535);
    // The same holds for a source centre above the top row.
    EXPECT_EQ(MaskedImageExt::_distance(*a, 2, 2, *b, 1, -1, 1), 65535);
}

TEST(MaskedImageExt, SimilarityInterpolatesTheControlValues)
{
    // init_similarity fills the class-wide table indexed by distance, which is read below.
    MaskedImageExt::init_similarity();
    struct Case {
        int distance;
        float expected;
    };
    // 655 and 1966 are about 1% and 3% of 65535. From 5899 upward every sample reads the floor
    // 1e-4, so large distances keep a small nonzero weight.
    const Case cases[] = {{0, 1.0f},     {655, 0.990005f}, {1966, 0.830016f},
                          {5899, 1e-4f}, {30000, 1e-4f},   {65535, 1e-4f}};
    for (const Case& c : cases)
        EXPECT_NEAR(MaskedImageExt::similarity[c.distance], c.expected, 1e-5f) << c.distance;
}

TEST(MaskedImageExt, RunsOfClearPixelsAreAtMostOneHundredLong)
{
    MaskedImageExtPtr image = uniformImage(250, 2, 0.0f);
    image->pixel(5, 1).state = MaskedImage::FORBIDDEN;
    image->pixel(6, 1).state = MaskedImage::MASKED;
    // commit_changes rebuilds the run list from the states. FORBIDDEN at (5, 1) and MASKED at (6,
    // 1) both break row 1.
    image->commit_changes();
    struct Run {
        int x, y, length;
    };
    // Each 250-pixel row splits into runs of at most 100, and no run crosses a row end. Row 0
    // gives 100, 100 and 50. Row 1 gives 0-4 (5 pixels), then 7-249 (243 pixels) as 100, 100 and
    // 43.
    const Run expected[] = {{0, 0, 100}, {100, 0, 100}, {200, 0, 50}, {0, 1, 5},
                            {7, 1, 100}, {107, 1, 100}, {207, 1, 43}};
    const auto& runs = image->points();
    ASSERT_EQ(runs.size(), std::size(expected));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].x, expected[i].x) << i;
        EXPECT_EQ(runs[i].y, expected[i].y) << i;
        EXPECT_EQ(runs[i].length, expected[i].length) << i;
    }
}

TEST(MaskedImageExt, RandomPointsAreClearAndRepeatForTheSameSeed)
{
    MaskedImageExtPtr image = uniformImage(40, 30, 0.0f);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if ((x + y) % 3 == 0)
                image->pixel(x, y).state = MaskedImage::MASKED;
    image->commit_changes();
    // Reseeding std::rand before each round of 200 draws yields the same points, so the draws
    // follow the std::rand sequence.
    std::srand(0);
    std::vector<std::pair<int, int>> first;
    for (int i = 0; i < 200; ++i) {
        const MaskedImageExt::Point p = image->getRandomPoint();
        ASSERT_TRUE(image->contains(p.x, p.y));
        EXPECT_EQ(image->pixel(p.x, p.y).state, MaskedImage::CLEAR);
        first.emplace_back(p.x, p.y);
    }
    std::srand(0);
    for (const auto& [x, y] : first) {
        const MaskedImageExt::Point p = image->getRandomPoint();
        EXPECT_EQ(std::make_pair(p.x, p.y), std::make_pair(x, y));
    }
}

TEST(MaskedImageExt, NoClearPixelMeansNothingToDraw)
{
    MaskedImageExtPtr image = uniformImage(3, 3, 0.0f);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            image->pixel(x, y).state = MaskedImage::FORBIDDEN;
    image->commit_changes();
    EXPECT_TRUE(image->points().empty());
    // With no clear pixel the list is empty, and drawing throws instead of picking from it.
    EXPECT_THROW(image->getRandomPoint(), CImageInpainterBase::ExceptionCannotInpaint);
}

TEST(MaskedImageExt, CopiesTakeThePixelsButNotThePointList)
{
    MaskedImageExtPtr image = uniformImage(4, 4, 9.0f);
    image->commit_changes();
    // Both the copy and the image built from the base part get the pixels but an empty run list,
    // so each needs commit_changes before points are drawn.
    const MaskedImageExtPtr copy = image->copy();
    EXPECT_TRUE(copy->points().empty());
    EXPECT_EQ(copy->pixel(3, 3).red, 9.0f);
    const MaskedImageExt fromBase(static_cast<const MaskedImage&>(*image));
    EXPECT_TRUE(fromBase.points().empty());
    EXPECT_EQ(fromBase.pixel(0, 0).red, 9.0f);
}

} // namespace
