// The generic kernel filters: registration by name, the parameter list, extents, and the kernels
// run through the image graph.
#include "canvas/filters/CICustomFilter.h"
#include "canvas/filters/CICustomFilterTwoImages.h"
#include "canvas/filters/CIFilterClarity.h"
#include "canvas/filters/CIFilterColorTemperature.h"
#include "canvas/filters/CIFilterHighlights.h"
#include "canvas/filters/CIFilterRadialBrush.h"
#include "canvas/filters/CIFilterShadows.h"
#include "canvas/filters/CustomFilterRegistration.h"
#include "canvas/filters/MaskKernels.h"

#include "FilterTestImages.h"
#include "RgbaTestSupport.h"

#include <cstdlib>

namespace {

using filtertest::imageOf;
using filtertest::renderWhole;

// The threadsafe style runs the death-test body in a freshly started process. No filter has been
// registered there, so exit code 0 proves the names were unknown before registerCustomFilters and
// known after.
TEST(CustomFilterRegistrationDeathTest, NamesAreUnknownUntilTheFirstCanvasRegistersThem)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A fresh process: nothing of ours is registered there yet.
    EXPECT_EXIT(
        {
            const bool unknownBefore = !ci::Filter::filterWithName("SetAlpha") &&
                                       !ci::Filter::filterWithName("CIFilterShadows");
            registerCustomFilters();
            const bool knownAfter = ci::Filter::filterWithName("SetAlpha") &&
                                    ci::Filter::filterWithName("CIFilterShadows");
            std::exit(unknownBefore && knownAfter ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Registering twice must be harmless. One-image names give a CICustomFilter that is not the
// two-image subclass, carries its own name and has a kernel registered under that name. Two-image
// names give CICustomFilterTwoImages, and both "RadialBrush" and "CIFilterRadialBrush" give the
// brush class.
TEST(CustomFilterRegistration, EveryNameGivesItsFilterClass)
{
    registerCustomFilters();
    registerCustomFilters(); // a second call changes nothing
    const char* oneImage[] = {"SetAlpha",         "CropColorValues", "DodgeLighten",
                              "SmartSelection",   "ShadowsHelper",   "HighlightsHelper",
                              "ClarityHelperMask"};
    const char* twoImages[] = {"HighPassFilter",        "MergeTwoMasks",     "ComposeTwoMasks",
                               "EraseFilter",           "ShadowsHelperMask", "ShadowsHelperBlend",
                               "HighlightsHelperBlend", "ClarityHelper",     "ClarityHelperBlend"};
    for (const char* name : oneImage) {
        const auto filter = ci::Filter::filterWithName(name);
        const auto* custom = dynamic_cast<const CICustomFilter*>(filter.get());
        ASSERT_NE(custom, nullptr) << name;
        EXPECT_EQ(dynamic_cast<const CICustomFilterTwoImages*>(custom), nullptr) << name;
        EXPECT_EQ(custom->filterName(), name);
        EXPECT_NE(custom->filterKernel(), nullptr) << name;
        EXPECT_NE(ci::Kernel::kernelWithName(name), nullptr) << name;
    }
    for (const char* name : twoImages) {
        const auto filter = ci::Filter::filterWithName(name);
        EXPECT_NE(dynamic_cast<const CICustomFilterTwoImages*>(filter.get()), nullptr) << name;
    }
    // The typed null pointer only carries the target type for dynamic_cast; its value is never
    // read.
    const auto isA = [](const char* name, auto* type) {
        const auto filter = ci::Filter::filterWithName(name);
        return dynamic_cast<decltype(type)>(filter.get()) != nullptr;
    };
    EXPECT_TRUE(isA("RadialBrush", static_cast<const CIFilterRadialBrush*>(nullptr)));
    EXPECT_TRUE(isA("CIFilterRadialBrush", static_cast<const CIFilterRadialBrush*>(nullptr)));
    EXPECT_TRUE(
        isA("CIFilterColorTemperature", static_cast<const CIFilterColorTemperature*>(nullptr)));
    EXPECT_TRUE(isA("CIFilterShadows", static_cast<const CIFilterShadows*>(nullptr)));
    EXPECT_TRUE(isA("CIFilterHighlights", static_cast<const CIFilterHighlights*>(nullptr)));
    EXPECT_TRUE(isA("CIFilterClarity", static_cast<const CIFilterClarity*>(nullptr)));
}

TEST(CustomFilterRegistration, ANameWithoutAKernelGivesNoFilter)
{
    registerCustomFilters();
    // registerFilter reports false for both classes when no kernel of that name exists, and leaves
    // the name unregistered.
    EXPECT_FALSE(CICustomFilter::registerFilter("NoSuchKernel"));
    EXPECT_FALSE(CICustomFilterTwoImages::registerFilter("NoSuchKernel"));
    EXPECT_EQ(ci::Filter::filterWithName("NoSuchKernel"), nullptr);
    // Made directly, such a filter has no kernel and gives no image.
    CICustomFilter filter("NoSuchKernel");
    filter.setValue("inputImage", filtertest::filled(2, 2, Rgba::opaqueGrey(0.5f)));
    EXPECT_EQ(filter.filterKernel(), nullptr);
    EXPECT_TRUE(filter.outputImage().isNull());
}

TEST(CICustomFilter, ParametersDescribeTheZeroToOneRange)
{
    // Each of the three parameters is described as 0 to 1, with default 0.5 and identity 0.
    const auto attributes = CICustomFilter::customAttributes();
    ASSERT_EQ(attributes.size(), 3u);
    for (const char* key : {"inputParam1", "inputParam2", "inputParam3"}) {
        const auto& a = attributes.at(key);
        EXPECT_EQ(a.minimum, 0);
        EXPECT_EQ(a.maximum, 1);
        EXPECT_EQ(a.sliderMinimum, 0);
        EXPECT_EQ(a.sliderMaximum, 1);
        EXPECT_EQ(a.defaultValue, 0.5);
        EXPECT_EQ(a.identity, 0);
    }
}

TEST(CICustomFilter, AppliesTheKernelOverTheInputExtent)
{
    const ci::Image input = imageOf(2, 1, {{0.1f, 0.2f, 0.3f, 0.5f}, {0, 0, 0, 0}});
    CICustomFilter setAlpha("SetAlpha");
    EXPECT_TRUE(setAlpha.outputImage().isNull()) << "no input image";
    setAlpha.setValue("inputImage", input);
    setAlpha.setValue("inputParam1", 1.0);
    const ci::Image output = setAlpha.outputImage();
    EXPECT_EQ(output.extent(), input.extent());
    const auto pixels = renderWhole(output);
    EXPECT_TRUE(nearPixel(pixels[0], {0.2f, 0.4f, 0.6f, 1}));
    EXPECT_TRUE(nearPixel(pixels[1], {0, 0, 0, 1}));
}

TEST(CICustomFilter, ParameterListEndsAtTheFirstOneNotSet)
{
    const ci::Image half = imageOf(1, 1, {{0.1f, 0.2f, 0.3f, 0.5f}});
    // No parameter: the kernel's neutral value (opaque for "SetAlpha", no change for
    // "DodgeLighten").
    EXPECT_TRUE(nearPixel(renderWhole(CICustomFilter::outputOf("SetAlpha", half))[0],
                          {0.2f, 0.4f, 0.6f, 1}));
    EXPECT_TRUE(nearPixel(renderWhole(CICustomFilter::outputOf("DodgeLighten", half))[0],
                          {0.1f, 0.2f, 0.3f, 0.5f}));
    // "inputParam2" without "inputParam1" is not handed over: segment 0, no tolerance.
    const ci::Image ids = imageOf(2, 1, {Rgba::opaqueGrey(0), Rgba::opaqueGrey(0.5f)});
    CICustomFilter selection("SmartSelection");
    selection.setValue("inputImage", ids);
    selection.setValue("inputParam2", 0.2);
    // Only the pixel whose grey equals the segment value turns white. Segment 0 picks the first
    // pixel, and setting 0.5 below picks the second.
    auto pixels = renderWhole(selection.outputImage());
    EXPECT_EQ(pixels[0], Rgba::opaqueGrey(1));
    EXPECT_EQ(pixels[1], Rgba::opaqueGrey(0));
    // Both set: the segment at 0.5.
    selection.setValue("inputParam1", 0.5);
    pixels = renderWhole(selection.outputImage());
    EXPECT_EQ(pixels[0], Rgba::opaqueGrey(0));
    EXPECT_EQ(pixels[1], Rgba::opaqueGrey(1));
}

TEST(CICustomFilterTwoImages, OutputTakesTheFirstImagesExtent)
{
    // An eraser three pixels wide over a mask of one pixel: the output is three pixels wide,
    // and where the mask has no pixels it reads as transparent.
    const ci::Image eraser = imageOf(3, 1, {{0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 0, 0}, {1, 1, 1, 1}});
    const ci::Image mask = imageOf(1, 1, {Rgba::opaqueGrey(0.8f)});
    const ci::Image output = CICustomFilterTwoImages::outputOf("EraseFilter", eraser, mask);
    EXPECT_EQ(output.extent(), eraser.extent());
    const auto pixels = renderWhole(output);
    ASSERT_EQ(pixels.size(), 3u);
    // The first pixel is expected at grey 0.4, which is the eraser's 0.5 times the mask's 0.8. The
    // pixel outside the mask expects transparent black even though the eraser there is full white.
    EXPECT_TRUE(nearPixel(pixels[0], Rgba::opaqueGrey(0.4f)));
    EXPECT_EQ(pixels[1], (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(pixels[2], (Rgba{0, 0, 0, 0}));
}

// Each mask kernel is built by name through the registry with inputImage and inputImageSecond. Its
// output must match the CPU function in MaskKernels pixel by pixel, over dabs of half, zero, full
// and low value against mask greys 0, 0.3, 0.6 and 0.9.
TEST(CICustomFilterTwoImages, MaskKernelsRunThroughTheGraphAsTheirArithmetic)
{
    registerCustomFilters();
    const std::vector<Rgba> dabs = {
        {0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 0, 0}, {1, 1, 1, 1}, {0.2f, 0.2f, 0.2f, 0.2f}};
    const std::vector<Rgba> masks = {Rgba::opaqueGrey(0), Rgba::opaqueGrey(0.3f),
                                     Rgba::opaqueGrey(0.6f), Rgba::opaqueGrey(0.9f)};
    const ci::Image first = imageOf(2, 2, dabs);
    const ci::Image second = imageOf(2, 2, masks);
    // Each registered name is paired with its arithmetic, so another kernel needs only one more
    // entry here.
    const std::pair<const char*, Rgba (*)(const Rgba&, const Rgba&)> kernels[] = {
        {"ComposeTwoMasks", MaskKernels::composeTwoMasks},
        {"MergeTwoMasks", MaskKernels::mergeTwoMasks},
        {"EraseFilter", MaskKernels::eraseFilter},
    };
    for (const auto& [name, arithmetic] : kernels) {
        const auto filter =
            ci::Filter::filterWithName(name, {{"inputImage", first}, {"inputImageSecond", second}});
        ASSERT_NE(filter, nullptr) << name;
        const auto pixels = renderWhole(filter->outputImage());
        for (std::size_t i = 0; i < dabs.size(); ++i)
            EXPECT_TRUE(nearPixel(pixels[i], arithmetic(dabs[i], masks[i]))) << name << " " << i;
    }
}

} // namespace
