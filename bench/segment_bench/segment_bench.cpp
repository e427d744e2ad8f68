// Benchmarks of smart selection's segmentation (smoothing, graph, merging, ids, hierarchy and
// colouring) on a 12-megapixel photo and on one of the canvas's working size, with TBB held to 2
// threads. The photo is bench/data/motorcycle_left.png repeated mirror-wise up to the size, so it
// has a real photo's edges everywhere. The first benchmark reads the 12-megapixel photo into
// three float channels once: a reference for comparing figures measured on other machines.
//
//   build-bench/bench/segment_bench/segment_bench        (after `make bench`)
#include "engine/segment/SegmentHierarchy.h"
#include "engine/segment/smart_selection_segment.h"

#include <OpenImageIO/imagebuf.h>
#include <OpenImageIO/imagebufalgo.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <tbb/global_control.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

// Threads the figures are quoted for.
constexpr int threads = 2;

struct Photo {
    int width;
    int height;
    std::vector<std::uint8_t> rgba;
};

// The source photo repeated mirror-wise into width x height, opaque RGBA.
Photo tiledPhoto(int width, int height)
{
    OIIO::ImageBuf source(SEGMENT_BENCH_PHOTO);
    if (!source.read(0, 0, true, OIIO::TypeDesc::UINT8))
        throw std::runtime_error("cannot read " SEGMENT_BENCH_PHOTO);
    const OIIO::ImageSpec& spec = source.spec();
    std::vector<std::uint8_t> pixels(std::size_t(spec.width) * spec.height * spec.nchannels);
    source.get_pixels(source.roi(), OIIO::TypeDesc::UINT8, pixels.data());

    const auto mirrored = [](int v, int size) {
        const int period = v % (2 * size);
        return period < size ? period : 2 * size - 1 - period;
    };
    Photo photo{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* in = &pixels[(std::size_t(mirrored(y, spec.height)) * spec.width +
                                              mirrored(x, spec.width)) *
                                             spec.nchannels];
            std::uint8_t* out = &photo.rgba[(std::size_t(y) * width + x) * 4];
            for (int c = 0; c < 3; ++c)
                out[c] = in[std::min(c, spec.nchannels - 1)];
            out[3] = 255;
        }
    }
    return photo;
}

const Photo& twelveMegapixels()
{
    static const Photo photo = tiledPhoto(4000, 3000);
    return photo;
}

const Photo& workingSize()
{
    static const Photo photo = tiledPhoto(1732, 1155);
    return photo;
}

// Sends standard output (the engine's log lines) to /dev/null while it lives.
class SilencedOutput {
public:
    SilencedOutput()
    {
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~SilencedOutput()
    {
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }
    SilencedOutput(const SilencedOutput&) = delete;
    SilencedOutput& operator=(const SilencedOutput&) = delete;

private:
    int saved_;
};

double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void BM_Reference_TwelveMegapixelsToFloatChannels(benchmark::State& state)
{
    const Photo& photo = twelveMegapixels();
    const std::size_t pixels = std::size_t(photo.width) * photo.height;
    std::vector<float> r(pixels), g(pixels), b(pixels);
    for (auto _ : state) {
        for (std::size_t i = 0; i < pixels; ++i) {
            r[i] = photo.rgba[4 * i];
            g[i] = photo.rgba[4 * i + 1];
            b[i] = photo.rgba[4 * i + 2];
        }
        benchmark::DoNotOptimize(r.data());
        benchmark::DoNotOptimize(g.data());
        benchmark::DoNotOptimize(b.data());
    }
}
BENCHMARK(BM_Reference_TwelveMegapixelsToFloatChannels)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void segment(benchmark::State& state, const Photo& photo)
{
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
    std::vector<int> ids(std::size_t(photo.width) * photo.height);
    int segments = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::uint8_t> pixels = photo.rgba;
        segmentation::SegmentHierarchy segs;
        state.ResumeTiming();
        const SilencedOutput silence;
        segments = segmentation::smart_selection_segment(pixels.data(), ids.data(), photo.width,
                                                         photo.height, segs);
    }
    state.counters["segments"] = segments;
    state.counters["peak_MB"] = peakResidentMegabytes();
}

void BM_SmartSelectionSegment_WorkingSize(benchmark::State& state)
{
    segment(state, workingSize());
}
BENCHMARK(BM_SmartSelectionSegment_WorkingSize)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SmartSelectionSegment_TwelveMegapixels(benchmark::State& state)
{
    segment(state, twelveMegapixels());
}
BENCHMARK(BM_SmartSelectionSegment_TwelveMegapixels)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
