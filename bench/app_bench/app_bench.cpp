// Benchmarks of opening a photo in the main window, offscreen (CPU canvas surface), TBB held to 2
// threads; pin the process to 2 cores (`taskset -c 0,1`) for the figures in bench/README.md.
//  - file to first frame: from the window's openImageURL until the canvas has drawn its first
//    frame, for a 24-megapixel JPEG (goal: under 1 s on 2 cores), a 24-megapixel 16-bit TIFF and
//    a 60-megapixel JPEG, which is scaled down to 40 megapixels on the way;
//  - where that time goes: the read alone (decoding, the picture made upright, properties), the
//    down-scale alone, and the install of a read picture until the first frame.
// The reference row decodes the 24-megapixel JPEG with Qt's own reader: compare rows with it
// across machines. The photo files are painted and written by the program into a temporary
// folder (6000 x 4000 and 9487 x 6325 pixels).
//
//   build-bench/bench/app_bench/app_bench          (after `make bench`)
#include <tbb/global_control.h>

#include "BenchSupport.h"
#include "BenchWindow.h"

#include "app/opening/LargePhotoLimit.h"
#include "app/opening/PhotoLoader.h"
#include "platform/image/ImageDestination.h"
#include "platform/image/UniformType.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using appbench::benchWindow;
using appbench::folder;
using appbench::kThreads;
using appbench::paintedPhoto;

QString writtenPhoto(const char* name, const QString& type, int width, int height, int depth)
{
    const QString path = folder().filePath(QString::fromLatin1(name));
    if (QFileInfo::exists(path))
        return path;
    std::fprintf(stderr, "writing %s (%d x %d, %d bits)...\n", name, width, height, depth);
    ImageDestination destination(path, type);
    destination.addImage(paintedPhoto(width, height, depth), {{"LossyCompressionQuality", 0.9}});
    if (!destination.finalize())
        std::fprintf(stderr, "could not write %s: %s\n", name,
                     qPrintable(destination.errorString()));
    return path;
}

const QString& jpeg24()
{
    static const QString p = writtenPhoto("photo24.jpg", UniformType::jpeg, 6000, 4000, 8);
    return p;
}
const QString& tiff24()
{
    static const QString p = writtenPhoto("photo24.tif", UniformType::tiff, 6000, 4000, 16);
    return p;
}
const QString& jpeg60()
{
    static const QString p = writtenPhoto("photo60.jpg", UniformType::jpeg, 9487, 6325, 8);
    return p;
}

const QString& fixture(int index)
{
    switch (index) {
    case 0:
        return jpeg24();
    case 1:
        return tiff24();
    default:
        return jpeg60();
    }
}

void BM_Reference_QtDecodes24MegapixelJpeg(benchmark::State& state)
{
    const QString path = jpeg24();
    for (auto _ : state) {
        QImageReader reader(path);
        const QImage image = reader.read();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_Reference_QtDecodes24MegapixelJpeg)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

void BM_FileToFirstFrame(benchmark::State& state)
{
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, kThreads);
    const QString path = fixture(int(state.range(0)));
    for (auto _ : state) {
        benchWindow().openUntilFirstFrame(path);
        state.PauseTiming();
        benchWindow().settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FileToFirstFrame)
    ->ArgName("0_jpeg24_1_tiff16bit24_2_jpeg60")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

void BM_ReadAlone(benchmark::State& state)
{
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, kThreads);
    const QString path = fixture(int(state.range(0)));
    for (auto _ : state) {
        const LoadedPhoto photo = PhotoLoader::load(path);
        benchmark::DoNotOptimize(photo.picture.bits());
    }
}
BENCHMARK(BM_ReadAlone)
    ->ArgName("0_jpeg24_1_tiff16bit24_2_jpeg60")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

void BM_DownscaleAlone_60Megapixel(benchmark::State& state)
{
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, kThreads);
    const Picture picture = PhotoLoader::load(jpeg60()).picture;
    for (auto _ : state) {
        const Picture scaled = LargePhotoLimit::scaledToLimit(picture);
        benchmark::DoNotOptimize(scaled.bits());
    }
}
BENCHMARK(BM_DownscaleAlone_60Megapixel)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

void BM_InstallToFirstFrame(benchmark::State& state)
{
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, kThreads);
    const Picture picture = PhotoLoader::load(fixture(int(state.range(0)))).picture;
    for (auto _ : state) {
        state.PauseTiming();
        // A picture of its own each time, so that the window takes it for a new photo.
        const Picture fresh = picture.convertedToDepth(picture.bitsPerComponent() == 8 ? 16 : 8)
                                  .convertedToDepth(picture.bitsPerComponent());
        benchWindow().settle();
        state.ResumeTiming();
        benchWindow().installUntilFirstFrame(fresh);
    }
    benchWindow().settle();
}
BENCHMARK(BM_InstallToFirstFrame)
    ->ArgName("0_jpeg24_1_tiff16bit24")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return appbench::runBenchmarks(argc, argv, "QuorvelAppBench");
}
