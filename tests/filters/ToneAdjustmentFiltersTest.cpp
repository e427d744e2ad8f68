// Shadows, highlights and clarity: the radii they take from the picture, what they do to tones,
// and that a redraw after a later change reads their kept results.
#include "canvas/filters/CIFilterClarity.h"
#include "canvas/filters/CIFilterHighlights.h"
#include "canvas/filters/CIFilterShadows.h"
#include "canvas/filters/FilterResultCache.h"
#include "canvas/filters/PixelMemoNode.h"

#include "platform/ci/Filter.h"

#include "CountingImage.h"
#include "FilterTestImages.h"
#include "RgbaTestSupport.h"

#include <memory>

namespace {

using filtertest::meanRed;
using filtertest::render;

// Builds a fresh filter of the given class on each call, as a redraw would, and sets the image,
// amount and radius scale under the keys these filters read before taking the output.
template <class FilterClass>
ci::Image adjusted(const ci::Image& input, double amount, double scaleForRadius = 1.0)
{
    FilterClass filter;
    filter.setValue("inputImage", input);
    filter.setValue("inputAmount", amount);
    filter.setValue("inputScaleForRadius", scaleForRadius);
    return filter.outputImage();
}

// The mean plain red of columns [x0, x1) over all rows.
float meanOfColumns(const ci::Image& image, int x0, int x1)
{
    const ci::Rect e = image.extent();
    // Rows run from y 0 to the extent's height, so this assumes an extent that starts at the
    // origin, as the test images here do.
    return meanRed(render(image, ci::PixelRect(x0, 0, x1, int(e.height))));
}

TEST(ToneAdjustmentFilters, RadiiFollowThePictureWidthOrTheScale)
{
    // Both expected shadow radii are one twentieth of the width: 2048 gives 102.4 and 1000 gives
    // 50, and the small height of the second extent does not lower it.
    EXPECT_FLOAT_EQ(float(CIFilterShadows::blurRadiusForExtent({0, 0, 2048, 1536})), 102.4f);
    EXPECT_FLOAT_EQ(float(CIFilterShadows::blurRadiusForExtent({0, 0, 1000, 10})), 50.0f);
    // Both widths give the same ratios: the detail radius is width / 20.48 and the edge radius is
    // width / 51.2, so 2048 gives 100 and 40, and 512 gives 25 and 10.
    EXPECT_DOUBLE_EQ(CIFilterClarity::detailBlurRadiusForWidth(2048), 100);
    EXPECT_DOUBLE_EQ(CIFilterClarity::edgeBlurRadiusForWidth(2048), 40);
    EXPECT_DOUBLE_EQ(CIFilterClarity::detailBlurRadiusForWidth(512), 25);
    EXPECT_DOUBLE_EQ(CIFilterClarity::edgeBlurRadiusForWidth(512), 10);
    // The highlights radius grows linearly with the scale, at 30 per unit.
    EXPECT_DOUBLE_EQ(CIFilterHighlights::blurRadiusForScale(1), 30);
    EXPECT_DOUBLE_EQ(CIFilterHighlights::blurRadiusForScale(0.5), 15);
    EXPECT_DOUBLE_EQ(CIFilterShadows::maskReachForAmount(0.5), 1.25);
}

TEST(ToneAdjustmentFilters, AmountZeroOrNoPictureSizeReturnsTheInputAndNoInputGivesNone)
{
    const ci::Image picture = filtertest::filled(8, 8, Rgba::opaqueGrey(0.4f));
    // Images that render alike need not compare equal (see the tiling test), so these checks
    // expect the input image itself back.
    EXPECT_EQ(adjusted<CIFilterShadows>(picture, 0), picture);
    EXPECT_EQ(adjusted<CIFilterHighlights>(picture, 0), picture);
    EXPECT_EQ(adjusted<CIFilterClarity>(picture, 0), picture);
    // A constant colour has no size to take the radii from.
    const ci::Image everywhere = ci::Image::constantColor({0.2f, 0.2f, 0.2f, 1});
    // The input comes back unchanged even though the amount is not zero.
    EXPECT_EQ(adjusted<CIFilterShadows>(everywhere, 0.5), everywhere);
    EXPECT_EQ(adjusted<CIFilterClarity>(everywhere, 0.5), everywhere);
    // A null input gives a null output from each of the three filters.
    EXPECT_TRUE(adjusted<CIFilterShadows>(ci::Image(), 0.5).isNull());
    EXPECT_TRUE(adjusted<CIFilterHighlights>(ci::Image(), 0.5).isNull());
    EXPECT_TRUE(adjusted<CIFilterClarity>(ci::Image(), 0.5).isNull());
}

TEST(ToneAdjustmentFilters, ShadowsLiftTheDarkSideAndHighlightsLowerTheLightSide)
{
    const ci::Image picture = filtertest::twoTone(96, 32, 48, 0.1f, 0.9f);
    const ci::Image shadows = adjusted<CIFilterShadows>(picture, 0.5);
    EXPECT_EQ(shadows.extent(), picture.extent());
    // Columns 0–24 are read as the dark side and 72–96 as the light side. Each band is at least 24
    // columns from the split at 48, so little blur spill from the edge reaches it.
    const float darkLift = meanOfColumns(shadows, 0, 24) - 0.1f;
    const float lightLift = meanOfColumns(shadows, 72, 96) - 0.9f;
    EXPECT_GT(darkLift, 0.05f);
    // The light side barely moves because the shadows mask is zero at and above the mean (see the
    // kernel tests).
    EXPECT_LT(std::abs(lightLift), 0.01f);

    // A scale of 0.25 gives a blur radius of 7.5 by the 30-per-unit rule. That is well short of
    // the 24 columns between the split and each measured band.
    const ci::Image highlights = adjusted<CIFilterHighlights>(picture, 0.3, 0.25);
    EXPECT_EQ(highlights.extent(), picture.extent());
    EXPECT_LT(meanOfColumns(highlights, 72, 96), 0.88f);
    EXPECT_NEAR(meanOfColumns(highlights, 0, 24), 0.1f, 0.01f);
}

TEST(ToneAdjustmentFilters, ClarityStrengthensContrastAtAnEdgeAndLeavesFlatAreas)
{
    const ci::Image edge = filtertest::twoTone(128, 16, 64, 0.3f, 0.7f);
    const ci::Image clearer = adjusted<CIFilterClarity>(edge, 1);
    EXPECT_EQ(clearer.extent(), edge.extent());
    // This takes one row from the middle of the 16-row picture. Columns 62 and 65 lie on either
    // side of the split at 64.
    const auto row = render(clearer, ci::PixelRect(0, 8, 128, 9));
    // Clarity overshoots at the edge, pushing the dark side below 0.3 and the light side above
    // 0.7. Columns 4 and 124, far from the edge, stay within 0.01.
    EXPECT_LT(row[62].r, 0.3f);
    EXPECT_GT(row[65].r, 0.7f);
    EXPECT_NEAR(row[4].r, 0.3f, 0.01f);
    EXPECT_NEAR(row[124].r, 0.7f, 0.01f);

    const ci::Image flat = filtertest::filled(64, 16, Rgba::opaqueGrey(0.45f));
    // The ASSERT stops at the first wrong pixel instead of reporting all 1024.
    for (const Rgba& p : filtertest::renderWhole(adjusted<CIFilterClarity>(flat, 1)))
        ASSERT_TRUE(nearPixel(p, Rgba::opaqueGrey(0.45f), 1e-4f));
}

TEST(ToneAdjustmentFilters, TransparentPixelsStayTransparentAndAlphaIsKept)
{
    std::vector<Rgba> pixels(32 * 16, Rgba::opaqueGrey(0.2f));
    // Pixel 0 is fully transparent and pixel 1 is a premultiplied half-alpha pixel whose plain
    // grey is 0.2. The opaque rest gives the filters ordinary content around them.
    pixels[0] = {0, 0, 0, 0};
    pixels[1] = {0.1f, 0.1f, 0.1f, 0.5f};
    const ci::Image picture = filtertest::imageOf(32, 16, pixels);
    const ci::Image outputs[] = {adjusted<CIFilterShadows>(picture, 0.5),
                                 adjusted<CIFilterHighlights>(picture, 0.3),
                                 adjusted<CIFilterClarity>(picture, 1)};
    for (const ci::Image& output : outputs) {
        const auto out = filtertest::renderWhole(output);
        EXPECT_EQ(out[0], (Rgba{0, 0, 0, 0}));
        EXPECT_FLOAT_EQ(out[1].a, 0.5f);
        // Red that does not exceed alpha keeps the output a valid premultiplied pixel.
        EXPECT_LE(out[1].r, out[1].a);
    }
}

TEST(ToneAdjustmentFilters, SameInputsGiveTheSameImageWhateverTheTiling)
{
    const ci::Image picture = filtertest::twoTone(300, 40, 100, 0.15f, 0.85f);
    const ci::Image first = adjusted<CIFilterClarity>(adjusted<CIFilterShadows>(picture, 0.4), 0.6);
    const ci::Image again = adjusted<CIFilterClarity>(adjusted<CIFilterShadows>(picture, 0.4), 0.6);
    // Two graphs built from the same inputs compare equal, but one built with a slightly different
    // amount does not.
    EXPECT_EQ(first, again);
    EXPECT_FALSE(adjusted<CIFilterShadows>(picture, 0.41) ==
                 adjusted<CIFilterShadows>(picture, 0.4));
    // A tile size of 37 divides neither 300 nor 40, so tiles end at uneven places across the
    // picture.
    const auto smallTiles = filtertest::renderWhole(first, 37);
    // The same graph made afresh, rendered in large tiles, gives the same pixels.
    FilterResultCache::clear();
    const ci::Image fresh = adjusted<CIFilterClarity>(adjusted<CIFilterShadows>(picture, 0.4), 0.6);
    // Once the result cache is cleared, the rebuilt graph no longer compares equal to the first,
    // so equality follows the kept results. Its pixels, rendered in 256-pixel tiles, must still
    // match the 37-pixel render.
    EXPECT_FALSE(fresh == first);
    EXPECT_EQ(filtertest::renderWhole(fresh, 256), smallTiles);
}

TEST(ToneAdjustmentFilters, RedrawAfterALaterChangeComputesNothingOfThem)
{
    const ci::Image photo = filtertest::twoTone(200, 120, 90, 0.2f, 0.75f);
    // Counting happens below the chain; a redraw rebuilds the whole graph over the same input.
    const ci::Image input = filtertest::countedCopyOf(photo);
    const auto chain = [&input](double exposure) {
        const ci::Image toned = adjusted<CIFilterClarity>(
            adjusted<CIFilterHighlights>(adjusted<CIFilterShadows>(input, 0.5), 0.2), 0.7);
        // The exposure step comes after all three tone filters, so changing it leaves everything
        // beneath it the same.
        return ci::Filter::filterWithName("CIExposureAdjust",
                                          {{"inputImage", toned}, {"inputEV", exposure}})
            ->outputImage();
    };
    const auto first = filtertest::renderWhole(chain(0.3));
    const long counted = filtertest::countedPixels();
    const auto brighter = filtertest::renderWhole(chain(0.6));
    // An unchanged count means the second render read nothing from the input. The tone filters'
    // results came from what the first render kept.
    EXPECT_EQ(filtertest::countedPixels(), counted);
    // This confirms that the second render applied the new exposure rather than giving back the
    // first picture.
    EXPECT_GT(meanRed(brighter), meanRed(first));
}

} // namespace
