// Contour-inward filler: islands and contours, the search window, the candidate search and its tie
// rule, pasting with feathering, and whole fills on small images.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/CImageInpainter.h"

namespace {

using pixel_t = MaskedImage::pixel_t;

// Percents reported by the engines of this file, which pass a null context.
std::vector<double> reported;
void recordProgress(double percent, void*)
{
    reported.push_back(percent);
}

// An engine on a textured width x height image, its buffers ready.
class CImageInpainterTest : public testing::Test {
protected:
    void makeEngine(int width, int height, float quality = 0.5f)
    {
        reported.clear();
        engine = std::make_unique<CImageInpainter>(width, height, width, height, 1, &cancel,
                                                   recordProgress, nullptr);
        engine->setQuality(quality);
        image = engine->getImage();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // A texture made from the coordinates, so patches at different places differ; (1,
                // 0), for example, gets red 37, green 5, blue 0. Every pixel starts clear.
                image->pixel(x, y) = {static_cast<float>((x * 37 + y * 11) % 256),
                                      static_cast<float>((x * 5 + y * 23) % 256),
                                      static_cast<float>((x * y) % 256),
                                      0,
                                      0,
                                      MaskedImage::CLEAR,
                                      0};
            }
        }
    }

    // Only the state changes; the block must lie inside the image.
    void setState(int x, int y, int w, int h, uint8_t state)
    {
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx)
                image->pixel(xx, yy).state = state;
    }

    // Copies the w x h block at (fromX, fromY) to (toX, toY), colours only.
    void copyBlock(int fromX, int fromY, int toX, int toY, int w, int h)
    {
        // States are left alone, so a copy moves colours without changing which pixels are holes
        // or sources.
        for (int dy = 0; dy < h; ++dy) {
            for (int dx = 0; dx < w; ++dx) {
                const pixel_t& from = image->pixel(fromX + dx, fromY + dy);
                pixel_t& to = image->pixel(toX + dx, toY + dy);
                to.red = from.red;
                to.green = from.green;
                to.blue = from.blue;
            }
        }
    }

    unsigned char cancel = 0;
    std::unique_ptr<CImageInpainter> engine;
    MaskedImagePtr image;
};

TEST_F(CImageInpainterTest, ASingleHolePixelIsOneIslandWithEightContourPoints)
{
    makeEngine(20, 20);
    setState(10, 10, 1, 1, MaskedImage::MASKED);
    // prepare() must run before the island and contour calls.
    engine->prepare();
    std::vector<std::vector<CImageInpainter::point_t>> islands;
    engine->find_islands(islands);
    ASSERT_EQ(islands.size(), 1u);
    ASSERT_EQ(islands[0].size(), 1u);
    EXPECT_EQ(islands[0][0].value, 1);
    EXPECT_EQ(engine->depth(10, 10), 1);
    // The progress maximum counts hole pixels: one here.
    EXPECT_EQ(CImageInpainterBase::progress_max, 1u);

    std::vector<CImageInpainter::patch_t> contour;
    engine->get_contour(10, 10, contour);
    EXPECT_EQ(contour.size(), 8u);
    for (const auto& point : contour) {
        EXPECT_LE(std::abs(point.x - 10), 1);
        EXPECT_LE(std::abs(point.y - 10), 1);
        // Every contour point is one of the 8 neighbours of the hole pixel, each labelled -1.
        EXPECT_EQ(engine->label(point.x, point.y), -1);
    }
}

TEST_F(CImageInpainterTest, DepthLayersGrowInwardFromTheEdge)
{
    makeEngine(30, 30);
    // A 7 x 5 block at (10, 10) holds 35 hole pixels; the depth counts rings inward: 1 on the
    // block's edge, 2 one pixel in, and 3 at (13, 12), the middle row, 2 rows from the top and
    // bottom edges.
    setState(10, 10, 7, 5, MaskedImage::MASKED);
    engine->prepare();
    std::vector<std::vector<CImageInpainter::point_t>> islands;
    engine->find_islands(islands);
    ASSERT_EQ(islands.size(), 1u);
    EXPECT_EQ(islands[0].size(), 35u);
    EXPECT_EQ(engine->depth(10, 10), 1);
    EXPECT_EQ(engine->depth(11, 11), 2);
    EXPECT_EQ(engine->depth(13, 12), 3);
    // A clear pixel outside the hole has depth 0.
    EXPECT_EQ(engine->depth(9, 9), 0);
}

TEST_F(CImageInpainterTest, AHoleCoveringTheImageHasNoEdge)
{
    makeEngine(6, 6);
    // With every pixel masked there is no known pixel to start from, so finding islands throws.
    setState(0, 0, 6, 6, MaskedImage::MASKED);
    engine->prepare();
    std::vector<std::vector<CImageInpainter::point_t>> islands;
    EXPECT_THROW(engine->find_islands(islands), CImageInpainterBase::ExceptionCannotInpaint);
}

TEST_F(CImageInpainterTest, TheMostCompletePatchComesFirstAndTheEarliestOnTies)
{
    // Near the top edge patches are cut: those of contour row 2 hold 150 cells of which 2 are
    // holes, those of rows 1 and 0 only 135 and 120, so row 2 wins, the first of it in the list.
    makeEngine(30, 30);
    // Hole pixels (10, 1) and (11, 1); their contour is 4 points in row 0, 2 in row 1 and 4 in row
    // 2, giving 10.
    setState(10, 1, 2, 1, MaskedImage::MASKED);
    engine->prepare();
    std::vector<CImageInpainter::patch_t> contour;
    engine->get_contour(10, 1, contour);
    ASSERT_EQ(contour.size(), 10u);
    const auto firstOfRow2 =
        std::find_if(contour.begin(), contour.end(), [](const auto& p) { return p.y == 2; });
    ASSERT_NE(firstOfRow2, contour.end());
    const auto expected = *firstOfRow2;
    // With radius 7, sorting by count puts the 148 of row 2 first; among equal counts the list
    // order is kept, so the first row 2 point leads.
    engine->update_contour(CImageInpainter::kPatchRadius, contour);
    EXPECT_EQ(contour[0].x, expected.x);
    EXPECT_EQ(contour[0].y, 2);
    EXPECT_EQ(contour[0].count, 148);
    // Each count is the patch's cells minus the 2 hole pixels: 150, 135 and 120 become 148, 133
    // and 118.
    for (const auto& point : contour)
        EXPECT_EQ(point.count, point.y == 0 ? 118 : point.y == 1 ? 133 : 148);
}

TEST_F(CImageInpainterTest, SearchHalfSizeFollowsTheQuality)
{
    struct Case {
        float quality;
        int depth;
        int expected;
    };
    // Quality and depth both enter: quality 0 gives 35 at depth 0 (last test) and 45 here at depth
    // 10.
    const Case cases[] = {
        {0.0f, 10, 45}, {0.25f, 0, 50}, {0.5f, 10, 75}, {0.75f, 0, 107}, {1.0f, 10, 160}};
    for (const Case& c : cases) {
        makeEngine(4, 4, c.quality);
        EXPECT_EQ(engine->search_half_size(c.depth), c.expected) << c.quality;
    }
}

TEST_F(CImageInpainterTest, SearchWindowKeepsPatchesOffTheOutermostPixels)
{
    makeEngine(100, 80);
    engine->prepare();
    using Window = CImageInpainter::SearchWindow;
    struct Case {
        int x, y, halfSize;
        Window expected;
    };
    // The window is (x, y, width, height) of allowed centres; with radius 7 a centre must stay
    // between 8 and 91 across and 8 and 71 down, so a half-size of 200 is cut to 84 x 64.
    const Case cases[] = {
        {50, 40, 10, {40, 30, 21, 21}},
        {3, 2, 10, {8, 8, 21, 21}},
        {95, 75, 10, {85, 65, 7, 7}}, // last centres 91 and 71: patches end at 98 and 78
        {50, 40, 200, {8, 8, 84, 64}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine->crop_search_window(c.x, c.y, CImageInpainter::kPatchRadius, c.halfSize),
                  c.expected)
            << c.x << "," << c.y << " m " << c.halfSize;
    }
}

TEST_F(CImageInpainterTest, EqualCandidatesGoToTheUpperRowThenTheLeftColumn)
{
    // The hole's patch content appears twice elsewhere; the target itself holds hole pixels, so
    // only the two copies match exactly.
    struct Case {
        int firstX, firstY, secondX, secondY;
        int expectedX, expectedY;
    };
    const Case cases[] = {
        {90, 20, 20, 80, 90, 20}, // upper row wins though further right
        {70, 90, 20, 90, 20, 90}, // same row: the left one wins
    };
    for (const Case& c : cases) {
        makeEngine(120, 120);
        // Both copies take the 15 x 15 patch around (60, 60), the target; its hole pixels at 61 to
        // 63 are added afterwards.
        copyBlock(60 - 7, 60 - 7, c.firstX - 7, c.firstY - 7, 15, 15);
        copyBlock(60 - 7, 60 - 7, c.secondX - 7, c.secondY - 7, 15, 15);
        setState(61, 61, 3, 3, MaskedImage::MASKED);
        engine->prepare();
        int x = -1, y = -1;
        float error = -1.0f;
        // The arguments are a patch radius of 7 and a search half-size of 60 around the target.
        ASSERT_TRUE(engine->find_matching_patch(60, 60, x, y, error, 7, 60));
        EXPECT_EQ(x, c.expectedX);
        EXPECT_EQ(y, c.expectedY);
        EXPECT_EQ(error, 0.0f);
    }
}

TEST_F(CImageInpainterTest, SourcesMustBeClearAndTheErrorCountsOnlyKnownTargetPixels)
{
    makeEngine(40, 40);
    setState(0, 0, 40, 40, MaskedImage::FORBIDDEN);
    setState(2, 2, 15, 15, MaskedImage::CLEAR); // the only clear source patch, centred at (9, 9)
    // The target patch at (30, 30) is the source patch plus 2 in red; its hole pixels are far off
    // but take no part.
    copyBlock(2, 2, 23, 23, 15, 15);
    // Adding 2 to every red makes each known target pixel differ from the source by 2, a squared
    // difference of 4.
    for (int y = 23; y < 38; ++y)
        for (int x = 23; x < 38; ++x)
            image->pixel(x, y).red += 2.0f;
    setState(29, 29, 3, 3, MaskedImage::MASKED);
    for (int y = 29; y < 32; ++y)
        for (int x = 29; x < 32; ++x)
            image->pixel(x, y).blue = 1000.0f;
    engine->prepare();
    int x = -1, y = -1;
    float error = -1.0f;
    ASSERT_TRUE(engine->find_matching_patch(30, 30, x, y, error, 7, 30));
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 9);
    // Every known pixel gives the same squared difference, so the expected error is 4 /
    // MAX_PIXELS_SSD.
    EXPECT_FLOAT_EQ(error, 4.0f / CImageInpainter::MAX_PIXELS_SSD);

    // Marking the only clear centre as processed leaves no candidate, so the search fails.
    setState(9, 9, 1, 1, MaskedImage::PROCESSED);
    EXPECT_FALSE(engine->find_matching_patch(30, 30, x, y, error, 7, 30))
        << "a filled pixel is no source";
}

TEST_F(CImageInpainterTest, PastingFillsHolesAndFeathersKnownPixelsNearTheCentre)
{
    makeEngine(60, 60);
    // The hole covers (30..32, 29..31); a single forbidden pixel sits inside the patch square,
    // left of the centre (29, 30).
    setState(30, 29, 3, 3, MaskedImage::MASKED);
    setState(27, 30, 1, 1, MaskedImage::FORBIDDEN);
    const pixel_t before[4] = {image->pixel(29, 30), image->pixel(37, 30), image->pixel(32, 34),
                               image->pixel(27, 30)};
    engine->prepare();
    std::vector<CImageInpainter::patch_t> contour;
    engine->get_contour(30, 29, contour);
    std::vector<CImageInpainter::point_t> points, inner;
    const int sx = 15, sy = 15;
    // The target centre (29, 30) takes the patch centred at (15, 15); 0.25 is the error recorded
    // on filled pixels, and the radius is 7.
    engine->move_matching_patch(29, 30, sx, sy, 0.25f, 7, points, inner);

    // The points cover the full 15 x 15 square around the centre.
    EXPECT_EQ(points.size(), 225u);
    const pixel_t& source = image->pixel(sx, sy);
    EXPECT_EQ(image->pixel(29, 30).red, source.red) << "the known centre takes the source";
    EXPECT_EQ(image->pixel(37, 30).red, before[1].red) << "8 pixels away: unchanged";
    EXPECT_EQ(image->pixel(27, 30).red, before[3].red) << "forbidden: unchanged";
    // The source weight falls with the distance from the centre: 5 of 7 at (3, 4), so the old
    // colour keeps 5/7 and the source gives 2/7.
    const float f = 5.0f / 7.0f; // (32, 34) lies at (3, 4) from the centre
    EXPECT_FLOAT_EQ(image->pixel(32, 34).red,
                    image->pixel(sx + 3, sy + 4).red * (1 - f) + before[2].red * f);
    EXPECT_EQ(image->pixel(31, 30).red, image->pixel(sx + 2, sy).red) << "a hole pixel is copied";
    EXPECT_EQ(engine->error(31, 30), 0.25f);
    // A known pixel keeps an error of 0; only filled hole pixels take 0.25.
    EXPECT_EQ(engine->error(28, 30), 0.0f);
    EXPECT_TRUE(inner.empty()) << "no labelled pixel on the square's border";
    // The centre's old red differs from the source's, so the check on the centre is not passed by
    // chance.
    EXPECT_NE(before[0].red, source.red);
}

TEST_F(CImageInpainterTest, FillsEveryHolePixelAndLeavesFarPixelsAlone)
{
    makeEngine(80, 80, 0.0f);
    // A 9 x 6 hole and, far away, a single masked pixel form two islands.
    setState(30, 35, 9, 6, MaskedImage::MASKED);
    setState(50, 20, 1, 1, MaskedImage::MASKED); // a second island
    const MaskedImagePtr original = image->copy();
    const MaskedImagePtr result = engine->inpaint();
    // inpaint() returns the engine's own image, filled in place.
    ASSERT_TRUE(result == image) << "filled in place";
    ASSERT_EQ(engine->islands().size(), 2u);
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 80; ++x) {
            const pixel_t& p = result->pixel(x, y);
            const pixel_t& o = original->pixel(x, y);
            ASSERT_NE(p.state, MaskedImage::MASKED) << x << "," << y;
            if (o.state == MaskedImage::MASKED) {
                EXPECT_EQ(p.state, MaskedImage::PROCESSED);
            }
            // Pixels more than 14 away from a hole, twice the patch radius, must keep their
            // colour.
            const bool nearHole = x >= 30 - 14 && x < 39 + 14 && y >= 35 - 14 && y < 41 + 14;
            const bool nearDot = std::abs(x - 50) <= 14 && std::abs(y - 20) <= 14;
            if (!nearHole && !nearDot) {
                EXPECT_EQ(p.red, o.red) << x << "," << y;
            }
        }
    }
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), 100.0);
    // Progress never goes down and ends at 100.
    for (std::size_t i = 1; i < reported.size(); ++i)
        EXPECT_GE(reported[i], reported[i - 1]);
}

TEST_F(CImageInpainterTest, AHoleWithoutSourcesFailsAfterTheWindowOutgrowsTheImage)
{
    // Quality 0: a contour point at depth 0 searches with half-size 35, then 52, 69 and 86; the
    // next step passes (100 + 100) / 2.
    makeEngine(100, 100, 0.0f);
    // Every pixel is forbidden except the 4 x 4 hole, so no clear source exists anywhere.
    setState(0, 0, 100, 100, MaskedImage::FORBIDDEN);
    setState(48, 48, 4, 4, MaskedImage::MASKED);
    testing::internal::CaptureStdout();
    EXPECT_THROW(engine->inpaint(), CImageInpainterBase::ExceptionCannotInpaint);
    const std::string out = testing::internal::GetCapturedStdout();
    std::size_t failures = 0;
    // One message per failed search, so four means each of the sizes 35 to 86 was tried once
    // before the exception.
    for (std::size_t at = out.find("!! cannot find matching patch"); at != std::string::npos;
         at = out.find("!! cannot find matching patch", at + 1))
        ++failures;
    EXPECT_EQ(failures, 4u) << out;
}

} // namespace
