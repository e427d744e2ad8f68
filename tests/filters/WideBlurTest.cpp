// Wide blurs: closeness to a plain Gaussian blur, and reuse of the small blurred copy.
#include "canvas/filters/WideBlur.h"

#include "platform/ci/Filter.h"

#include "CountingImage.h"
#include "FilterTestImages.h"
#include "RgbaTestSupport.h"

#include <cmath>

namespace {

TEST(WideBlur, StaysCloseToAPlainGaussianAndKeepsFlatAreasFlat)
{
    const ci::Image step = filtertest::twoTone(160, 40, 80, 0.2f, 0.8f);
    const ci::Rect extent = step.extent();
    const double radius = 12;
    const ci::Image wide = WideBlur::blurred(step, radius, extent, {"close test", step, {}, {}});
    EXPECT_EQ(wide.extent(), extent);
    const auto plain = ci::Filter::filterWithName("CIGaussianBlur",
                                                  {{"inputImage", step}, {"inputRadius", radius}});
    const ci::PixelRect middleRow(0, 20, 160, 21);
    const auto ours = filtertest::render(wide, middleRow);
    const auto theirs = filtertest::render(plain->outputImage(), middleRow);
    for (int x = 40; x < 120; ++x)
        EXPECT_NEAR(ours[x].r, theirs[x].r, 0.03f) << x;
    // Far from the step the tones stay; at the step the blur is halfway.
    EXPECT_NEAR(ours[5].unpremultiplied().r, 0.2f, 0.01f);
    EXPECT_NEAR(ours[155].unpremultiplied().r, 0.8f, 0.01f);
    EXPECT_NEAR(ours[80].r, 0.5f, 0.05f);
}

TEST(WideBlur, SmallBlurredCopyIsReusedForTheSameKey)
{
    const ci::Image picture = filtertest::twoTone(128, 64, 64, 0.1f, 0.9f);
    const FilterResultCache::Key key{"reuse test", picture, {}, {}};
    const auto blurOfCountedCopy = [&] {
        return WideBlur::blurred(filtertest::countedCopyOf(picture), 40, picture.extent(), key);
    };
    const auto first = filtertest::renderWhole(blurOfCountedCopy());
    const long counted = filtertest::countedPixels();
    EXPECT_GT(counted, 0);
    // A graph built again over a new copy, as a redraw does: nothing of the copy is computed.
    EXPECT_EQ(filtertest::renderWhole(blurOfCountedCopy()), first);
    EXPECT_EQ(filtertest::countedPixels(), counted);
}

TEST(WideBlur, NoRadiusIsTheCroppedImage)
{
    const ci::Image picture = filtertest::filled(4, 4, Rgba::opaqueGrey(0.3f));
    const ci::Rect part(0, 0, 2, 2);
    EXPECT_EQ(WideBlur::blurred(picture, 0, part, {"none", picture, {}, {}}).extent(), part);
    EXPECT_TRUE(WideBlur::blurred(ci::Image(), 5, part, {"none", picture, {}, {}}).isNull());
}

} // namespace
