// Benchmarks of the JPEG a sharing panel uploads, on the offscreen platform; pin the process to
// 2 cores (`taskset -c 2,3`) for the figures in bench/README.md.
//  - JPEG ready: from SharingPhotoFile::write until its result is back on the main thread, for a
//    6000 x 4000 photo at its own size and at 1600 x 1066 (scaled on the way), with the photo's
//    properties (goals on 2 cores: 1.5 s and 0.3 s). The counter max_stall_ms is the longest the
//    main thread was kept from its events meanwhile (goal: under 50 ms), measured by a 1 ms
//    timer whose late firings count as stalls, and by the time the write call itself takes.
// The reference row encodes the same photo as a JPEG with Qt's own writer into memory: compare
// rows with it across machines.
//
//   taskset -c 2,3 build-bench/bench/share_bench/share_bench      (after `make bench`)
#include "platform/foundation/Dispatch.h"
#include "sharing/SharingPhotoFile.h"
#include "support/PaintedPhoto.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

const QSize kPhotoSize(6000, 4000);
const QSize kScaledSize(1600, 1066);
const QVariantMap kProperties{{"{TIFF}", QVariantMap{{"Make", "Bench"}, {"Software", "Quorvel"}}},
                              {"{Exif}", QVariantMap{{"ExposureTime", 0.004}, {"FNumber", 8.0}}}};

const Picture& photo()
{
    static const Picture picture =
        Picture::fromQImage(testsupport::paintedPhoto(kPhotoSize, QImage::Format_RGBA8888));
    return picture;
}

// The longest time the main thread went without serving a 1 ms timer, while it lives.
class StallMeter {
public:
    StallMeter()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        clock_.start();
        timer_.start();
    }
    void note(qint64 nanoseconds) { longest_ = std::max(longest_, nanoseconds); }
    double longestMilliseconds() const { return double(longest_) / 1e6; }

private:
    void tick()
    {
        const qint64 now = clock_.nsecsElapsed();
        note(now - last_ - 1'000'000); // beyond the timer's own interval
        last_ = now;
    }

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

void BM_Reference_EncodeJpeg24MegapixelWithQt(benchmark::State& state)
{
    const QImage image = photo().toQImage();
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 85);
        benchmark::DoNotOptimize(buffer.data().size());
    }
}
BENCHMARK(BM_Reference_EncodeJpeg24MegapixelWithQt)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

void BM_UploadJpegReady(benchmark::State& state)
{
    const SharingImage image(photo(), state.range(0) == 0 ? QSize() : kScaledSize);
    double longestStall = 0;
    for (auto _ : state) {
        SharingPhotoFile file;
        QEventLoop loop;
        StallMeter stalls;
        QString path;
        QElapsedTimer call;
        call.start();
        file.write(image, kProperties, [&](const QString& written, const Error&) {
            path = written;
            loop.quit();
        });
        stalls.note(call.nsecsElapsed());
        loop.exec();
        if (path.isEmpty())
            state.SkipWithError("the JPEG could not be written");
        longestStall = std::max(longestStall, stalls.longestMilliseconds());
    }
    state.counters["max_stall_ms"] = longestStall;
}
BENCHMARK(BM_UploadJpegReady)
    ->ArgName("0_full_1_1600")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home; // the JPEGs go to a caches folder of this run
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName("QuorvelShareBench");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Dispatch::waitForGlobalQueues();
    benchmark::Shutdown();
    return 0;
}
