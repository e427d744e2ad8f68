// Registering a kernel and applying it through a filter of its own, as the system's own filters do.
#include "RenderHelpers.h"

#include "platform/ci/Filter.h"
#include "platform/ci/Kernel.h"

#include <gtest/gtest.h>

namespace {

// The example kernel: every component scaled by the first parameter.
void scaleComponents(const ci::KernelSpan& span)
{
    // The filter supplies inputParam1 as the only parameter, defaulting to 1.0.
    const float factor = span.parameters[0].number();
    // A span is span.count consecutive pixels of one row, and out takes four floats per pixel.
    for (int i = 0; i < span.count; ++i)
        for (int c = 0; c < 4; ++c)
            span.out[4 * i + c] = span.images[0].at(i)[c] * factor;
}

// A filter obtained by name that applies the kernel to "inputImage" with "inputParam1".
class ScaleFilter : public ci::Filter {
public:
    ci::Image outputImage() const override
    {
        const ci::Image input = imageValue("inputImage");
        // Without an input the filter produces an empty image instead of running the kernel.
        if (input.isNull())
            return {};
        const auto kernel = ci::Kernel::kernelWithName("TestScaleComponents");
        // The output extent is the input's, with one image and one numeric parameter.
        return kernel->apply(input.extent(), {input}, {numberValue("inputParam1", 1.0)});
    }
};

void registerExample()
{
    // The static initialiser runs once per process, so every test may call this in any order. A
    // second registration would be refused, as the duplicate test expects.
    static const bool once = [] {
        ci::Kernel::registerKernel({"TestScaleComponents", 1, 0, scaleComponents});
        ci::Filter::registerFilterName("TestScaleFilter",
                                       [] { return std::make_unique<ScaleFilter>(); });
        return true;
    }();
    (void)once;
}

// Sum of the 3 x 3 neighbourhood's alpha: a kernel with a reach of 1.
void boxAlpha(const ci::KernelSpan& span)
{
    for (int i = 0; i < span.count; ++i) {
        float sum = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                sum += span.images[0].at(i, dx, dy)[3];
        for (int c = 0; c < 4; ++c)
            span.out[4 * i + c] = sum;
    }
}

// A generator: the pixel's column in red, its row in green.
void coordinates(const ci::KernelSpan& span)
{
    for (int i = 0; i < span.count; ++i) {
        // span.x is the column of the span's first pixel, so pixel i sits at span.x + i.
        span.out[4 * i + 0] = float(span.x + i);
        span.out[4 * i + 1] = float(span.y);
        span.out[4 * i + 2] = 0;
        span.out[4 * i + 3] = 1;
    }
}

} // namespace

TEST(Kernel, ExampleKernelThroughAFilterByName)
{
    registerExample();
    auto filter = ci::Filter::filterWithName("TestScaleFilter");
    ASSERT_NE(filter, nullptr);
    const Picture picture = citest::floatPicture(2, 1, {{0.2f, 0.4f, 0.6f, 0.8f}, {0, 0, 0, 1}});
    filter->setValue("inputImage", ci::Image::fromPicture(picture));
    filter->setValue("inputParam1", 0.5);
    const ci::Image out = filter->outputImage();
    EXPECT_EQ(out.extent(), ci::Rect(0, 0, 2, 1));
    const citest::Pixel p = citest::pixelAt(out, 0, 0);
    // The expected values come from scaling by 0.5: red 0.2 gives 0.1 and alpha 0.8 gives 0.4.
    EXPECT_FLOAT_EQ(p[0], 0.1f);
    EXPECT_FLOAT_EQ(p[3], 0.4f);
}

TEST(Kernel, RegistrationRefusesDuplicatesAndIncompleteDefinitions)
{
    registerExample();
    EXPECT_FALSE(ci::Kernel::registerKernel({"TestScaleComponents", 1, 0, scaleComponents}));
    EXPECT_FALSE(ci::Kernel::registerKernel({"", 1, 0, scaleComponents}));
    EXPECT_FALSE(ci::Kernel::registerKernel({"TestNoFunction", 1, 0, {}}));
    EXPECT_FALSE(ci::Kernel::registerKernel({"TestNegativeReach", 1, -1, scaleComponents}));
    EXPECT_EQ(ci::Kernel::kernelWithName("TestNeverRegistered"), nullptr);
    EXPECT_FALSE(ci::Filter::registerFilterName("TestScaleFilter",
                                                [] { return std::make_unique<ScaleFilter>(); }));
}

TEST(Kernel, NeighbourhoodKernelReadsAroundEachPixel)
{
    // The result is ignored, since an earlier registration under this name leaves the kernel
    // usable.
    ci::Kernel::registerKernel({"TestBoxAlpha", 1, 1, boxAlpha});
    const ci::Image square = ci::Image::constantColor({1, 1, 1, 1}).croppedTo({0, 0, 3, 3});
    const ci::Image out =
        ci::Kernel::kernelWithName("TestBoxAlpha")->apply({0, 0, 3, 3}, {square}, {});
    EXPECT_FLOAT_EQ(citest::pixelAt(out, 1, 1)[3], 9.0f);
    // Pixel (1, 1) sees all nine opaque neighbours, while the corner (0, 0) sees only the four
    // inside the 3 x 3 extent.
    EXPECT_FLOAT_EQ(citest::pixelAt(out, 0, 0)[3], 4.0f); // outside the extent reads transparent
}

TEST(Kernel, GeneratorSeesPixelPositions)
{
    ci::Kernel::registerKernel({"TestCoordinates", 0, 0, coordinates});
    const ci::Image out =
        ci::Kernel::kernelWithName("TestCoordinates")->apply({-5, -5, 10, 10}, {}, {});
    const citest::Pixel p = citest::pixelAt(out, -3, 4);
    EXPECT_FLOAT_EQ(p[0], -3.0f);
    EXPECT_FLOAT_EQ(p[1], 4.0f);
    // The extent runs from -5 to 5, so x = 5 is just outside it.
    EXPECT_FLOAT_EQ(citest::pixelAt(out, 5, 0)[3], 0.0f); // outside the extent
}
