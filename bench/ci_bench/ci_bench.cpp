// Benchmarks of the ci layer at the canvas's working size (a 2,000,000-pixel picture), with TBB
// held to 2 threads. The first benchmark converts the whole picture to the working space once: a
// reference for comparing figures measured on different machines.
//
//   build-bench/bench/ci_bench/ci_bench                 (after `make bench`)
#include <tbb/global_control.h>

#include "platform/ci/Accumulator.h"
#include "platform/ci/Context.h"
#include "platform/ci/Filter.h"
#include "platform/image/Picture.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// 1732 x 1155 = 2,000,460 pixels, the canvas's working-size budget.
constexpr int pictureWidth = 1732;
constexpr int pictureHeight = 1155;
// Threads the figures are quoted for.
constexpr int threads = 2;

// A photo-like picture: smooth gradients with some fine texture, opaque, 8 bits.
const Picture& photo()
{
    static const Picture picture = [] {
        std::vector<std::uint8_t> bytes(std::size_t(pictureWidth) * pictureHeight * 4);
        for (int y = 0; y < pictureHeight; ++y)
            for (int x = 0; x < pictureWidth; ++x) {
                std::uint8_t* p = &bytes[(std::size_t(y) * pictureWidth + x) * 4];
                p[0] = std::uint8_t(128 + 100 * std::sin(x * 0.01) + (x * y) % 17);
                p[1] = std::uint8_t(128 + 100 * std::cos(y * 0.013) + (x + y) % 13);
                p[2] = std::uint8_t((x * 255) / pictureWidth);
                p[3] = 255;
            }
        return Picture::fromPixels(pictureWidth, pictureHeight, 8, std::move(bytes));
    }();
    return picture;
}

ci::Image apply(const std::string& name, std::initializer_list<ci::Filter::KeyValue> inputs)
{
    return ci::Filter::filterWithName(name, inputs)->outputImage();
}

void BM_Reference_WholePictureToWorkingSpace(benchmark::State& state)
{
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
    const ci::Image image = ci::Image::fromPicture(photo());
    const ci::Context context;
    std::vector<float> out(std::size_t(pictureWidth) * pictureHeight * 4);
    for (auto _ : state)
        context.render(image, out.data(), std::size_t(pictureWidth) * 16,
                       {0, 0, pictureWidth, pictureHeight}, ci::PixelFormat::RGBAf);
}
BENCHMARK(BM_Reference_WholePictureToWorkingSpace)->Unit(benchmark::kMillisecond)->UseRealTime();

// Exposure, colour controls, hue and a radius-10 blur, drawn over a 1400 x 900 view.
void BM_DisplayRender_AdjustmentsAndBlur10(benchmark::State& state)
{
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
    const ci::Context context;
    QImage view(1400, 900, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        ci::Image image = ci::Image::fromPicture(photo());
        image = apply("CIExposureAdjust", {{"inputImage", image}, {"inputEV", 0.4}});
        image = apply("CIColorControls", {{"inputImage", image},
                                          {"inputBrightness", 0.05},
                                          {"inputSaturation", 1.2},
                                          {"inputContrast", 1.1}});
        image = apply("CIHueAdjust", {{"inputImage", image}, {"inputAngle", 0.3}});
        image = apply("CIGaussianBlur", {{"inputImage", image}, {"inputRadius", 10.0}});
        context.render(image, view.bits(), std::size_t(view.bytesPerLine()),
                       ci::PixelRect::fromSize(160, 120, 1400, 900), ci::PixelFormat::BGRA8);
    }
}
BENCHMARK(BM_DisplayRender_AdjustmentsAndBlur10)->Unit(benchmark::kMillisecond)->UseRealTime();

// One brush dab (80 x 80) into the mask accumulator while the canvas holds the previous mask,
// then the erase-mode display (red over the photo through the mask) of the dab's region.
void BM_BrushDab_AccumulatorAndRedisplay(benchmark::State& state)
{
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
    const ci::Image picture = ci::Image::fromPicture(photo());
    ci::Accumulator accumulator(picture.extent(), ci::PixelFormat::RGBA16);
    accumulator.setImage(ci::Image::constantColor({0, 0, 0, 1}));
    const ci::Image red = ci::Image::constantColor({1, 0, 0, 1});
    const ci::Image whiteShade = ci::Image::constantColor({1, 1, 1, 0.6f});
    const ci::Context context;
    QImage view(80, 80, QImage::Format_ARGB32_Premultiplied);
    ci::Image mask = accumulator.image();
    int step = 0;
    for (auto _ : state) {
        const ci::Rect dab(200 + (step++ % 600), 300, 80, 80);
        const ci::Image spot = ci::Image::constantColor({1, 1, 1, 1}).croppedTo(dab);
        accumulator.setImage(apply("CISourceOverCompositing",
                                   {{"inputImage", spot}, {"inputBackgroundImage", mask}}),
                             dab);
        mask = accumulator.image();
        const ci::Image shown =
            apply("CIBlendWithMask",
                  {{"inputImage", red.croppedTo(picture.extent())},
                   {"inputBackgroundImage", picture},
                   {"inputMaskImage",
                    apply("CISourceInCompositing",
                          {{"inputImage", mask}, {"inputBackgroundImage", whiteShade}})}});
        context.render(shown, view.bits(), std::size_t(view.bytesPerLine()),
                       ci::PixelRect::covering(dab), ci::PixelFormat::BGRA8);
    }
}
BENCHMARK(BM_BrushDab_AccumulatorAndRedisplay)->Unit(benchmark::kMillisecond)->UseRealTime();

// A radius-100 blur of the whole picture.
void BM_GaussianBlur100_WholePicture(benchmark::State& state)
{
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
    const ci::Context context;
    std::vector<std::uint8_t> out(std::size_t(pictureWidth) * pictureHeight * 4);
    for (auto _ : state) {
        const ci::Image blurred =
            apply("CIGaussianBlur",
                  {{"inputImage", ci::Image::fromPicture(photo())}, {"inputRadius", 100.0}});
        context.render(blurred, out.data(), std::size_t(pictureWidth) * 4,
                       {0, 0, pictureWidth, pictureHeight}, ci::PixelFormat::RGBA8);
    }
}
BENCHMARK(BM_GaussianBlur100_WholePicture)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
