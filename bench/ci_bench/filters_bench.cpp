// Benchmarks of our tonal filters (shadows, highlights, clarity) on a 2,000,000-pixel picture,
// with TBB held to 2 threads: the first render of a filter, and the render after only the
// exposure that follows it changed, as the canvas redraws while the exposure slider moves. The
// picture is drawn whole into an 8-bit bitmap, the most the canvas asks of it at working size.
//
// Targets on 2 cores: first render under 0.5 s, re-render under 60 ms.
#include <tbb/global_control.h>

#include "canvas/filters/CIFilterClarity.h"
#include "canvas/filters/CIFilterHighlights.h"
#include "canvas/filters/CIFilterShadows.h"
#include "canvas/filters/FilterResultCache.h"

#include "platform/ci/Context.h"
#include "platform/ci/Filter.h"
#include "platform/image/Picture.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// 1732 x 1155 = 2,000,460 pixels, the canvas's working-size budget.
constexpr int width = 1732;
constexpr int height = 1155;
constexpr int threads = 2;

enum Stage { Shadows, Highlights, Clarity, AllThree };
const char* const stageNames[] = {"shadows", "highlights", "clarity", "shadows+highlights+clarity"};

// A scene with deep shadows, bright highlights and edges: a dark-to-light diagonal, a bright
// disc, bars of detail and a little grain.
Picture scene()
{
    std::vector<std::uint8_t> bytes(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double diagonal = double(x + y) / (width + height);
            const double disc = std::hypot(x - 1200.0, y - 400.0) < 250 ? 0.35 : 0.0;
            const double bars = (x / 40) % 2 == 0 && y > 800 ? 0.15 : 0.0;
            const double grain = ((x * 7919 + y * 104729) % 23) / 23.0 * 0.04;
            const double v = std::clamp(0.05 + 0.6 * diagonal + disc + bars + grain, 0.0, 1.0);
            std::uint8_t* p = &bytes[(std::size_t(y) * width + x) * 4];
            p[0] = std::uint8_t(255 * v);
            p[1] = std::uint8_t(255 * v * 0.9);
            p[2] = std::uint8_t(255 * v * 0.8);
            p[3] = 255;
        }
    return Picture::fromPixels(width, height, 8, std::move(bytes));
}

const Picture& picture()
{
    static const Picture p = scene();
    return p;
}

template <class FilterClass> ci::Image adjusted(const ci::Image& input, double amount)
{
    FilterClass filter;
    filter.setValue("inputImage", input);
    filter.setValue("inputAmount", amount);
    filter.setValue("inputScaleForRadius", 1.0);
    return filter.outputImage();
}

// The graph the canvas builds for its adjust mode, with only the stages under test.
ci::Image chain(const ci::Image& base, Stage stage, double exposure)
{
    ci::Image image = base;
    if (stage == Shadows || stage == AllThree)
        image = adjusted<CIFilterShadows>(image, 0.5);
    if (stage == Highlights || stage == AllThree)
        image = adjusted<CIFilterHighlights>(image, 0.2);
    if (stage == Clarity || stage == AllThree)
        image = adjusted<CIFilterClarity>(image, 0.6);
    return ci::Filter::filterWithName("CIExposureAdjust",
                                      {{"inputImage", image}, {"inputEV", exposure}})
        ->outputImage();
}

struct Drawing {
    const ci::Context context;
    std::vector<std::uint8_t> bitmap = std::vector<std::uint8_t>(std::size_t(width) * height * 4);

    void draw(const ci::Image& image)
    {
        context.render(image, bitmap.data(), std::size_t(width) * 4, {0, 0, width, height},
                       ci::PixelFormat::RGBA8);
        benchmark::DoNotOptimize(bitmap.data());
    }
};

// A picture never drawn before: nothing of earlier iterations is reused.
void BM_ToneFilter_FirstRender(benchmark::State& state)
{
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
    const Stage stage = Stage(state.range(0));
    state.SetLabel(stageNames[stage]);
    Drawing drawing;
    for (auto _ : state) {
        state.PauseTiming();
        FilterResultCache::clear();
        const ci::Image base = ci::Image::fromPicture(picture());
        state.ResumeTiming();
        drawing.draw(chain(base, stage, 0.3));
    }
}
BENCHMARK(BM_ToneFilter_FirstRender)
    ->DenseRange(Shadows, AllThree)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same picture drawn again with the graph rebuilt and a new exposure each time.
void BM_ToneFilter_RerenderAfterExposureChange(benchmark::State& state)
{
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
    const Stage stage = Stage(state.range(0));
    state.SetLabel(stageNames[stage]);
    FilterResultCache::clear();
    const ci::Image base = ci::Image::fromPicture(picture());
    Drawing drawing;
    drawing.draw(chain(base, stage, 0.3));
    double exposure = 0.3;
    for (auto _ : state) {
        exposure = exposure > 0.6 ? 0.3 : exposure + 0.01;
        drawing.draw(chain(base, stage, exposure));
    }
}
BENCHMARK(BM_ToneFilter_RerenderAfterExposureChange)
    ->DenseRange(Shadows, AllThree)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
