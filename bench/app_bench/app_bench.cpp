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

#include "app/AppContext.h"
#include "app/MainMenu.h"
#include "app/MyDocument.h"
#include "app/QKDocumentController.h"
#include "app/VanteloViewController.h"
#include "app/opening/ImageOpening.h"
#include "app/opening/LargePhotoLimit.h"
#include "app/opening/PhotoLoader.h"
#include "app/services/PainterToolsService.h"
#include "canvas/CIZuradEriraView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/image/ImageDestination.h"
#include "platform/image/UniformType.h"

#include <QApplication>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Threads the figures are quoted for.
constexpr int threads = 2;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A photo-like opaque picture: a painted radial gradient with a grid of soft discs on it.
Picture paintedPhoto(int width, int height, int depth)
{
    QImage image(width, height, depth == 16 ? QImage::Format_RGBA64 : QImage::Format_RGBA8888);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient sky(width * 0.3, height * 0.2, std::max(width, height));
    sky.setColorAt(0, QColor(230, 200, 150));
    sky.setColorAt(1, QColor(30, 60, 110));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    for (int y = 0; y < height; y += 97) {
        for (int x = 0; x < width; x += 113) {
            painter.setBrush(QColor((x / 7) % 256, (y / 5) % 256, (x + y) % 256, 120));
            painter.drawEllipse(QPoint(x, y), 40, 30);
        }
    }
    painter.end();
    return Picture::fromQImage(image, depth);
}

QString writtenPhoto(const char* name, const QString& type, int width, int height, int depth)
{
    const QString path = folder().filePath(QString::fromLatin1(name));
    if (QFileInfo::exists(path))
        return path;
    std::fprintf(stderr, "writing %s (%d x %d, %d bits)...\n", name, width, height, depth);
    ImageDestination destination(path, type);
    destination.addImage(paintedPhoto(width, height, depth), {{"LossyCompressionQuality", 0.9}});
    if (!destination.finalize())
        std::fprintf(stderr, "could not write %s: %s\n", name, qPrintable(destination.errorString()));
    return path;
}

const QString& jpeg24() { static const QString p = writtenPhoto("photo24.jpg", UniformType::jpeg, 6000, 4000, 8); return p; }
const QString& tiff24() { static const QString p = writtenPhoto("photo24.tif", UniformType::tiff, 6000, 4000, 16); return p; }
const QString& jpeg60() { static const QString p = writtenPhoto("photo60.jpg", UniformType::jpeg, 9487, 6325, 8); return p; }

const QString& fixture(int index)
{
    switch (index) {
    case 0: return jpeg24();
    case 1: return tiff24();
    default: return jpeg60();
    }
}

void processEventsUntil(const std::function<bool()>& done)
{
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// Notes the first paint of the canvas (or of its drawing surface) after it is armed.
class FirstFrameWatch : public QObject {
public:
    void arm() { painted_ = false; }
    bool painted() const { return painted_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && isInCanvas(watched))
            painted_ = true;
        return false;
    }

private:
    static bool isInCanvas(QObject* object)
    {
        for (; object; object = object->parent()) {
            if (qobject_cast<CIZuradEriraView*>(object))
                return true;
        }
        return false;
    }

    bool painted_ = false;
};

// The launched window, made once for all rows.
class Window {
public:
    Window()
        : defaults_(folder().filePath("settings.conf")),
          controller_(AppContext{&defaults_, {"quorvel"}, &menu_})
    {
        controller_.openUntitledDocumentAndDisplay();
        QCoreApplication::instance()->installEventFilter(&watch_);
    }

    VanteloViewController& window() { return *controller_.vanteloViewController(); }
    ImageOpening& opening() { return dynamic_cast<ImageOpening&>(*window().imageOpening()); }
    CIZuradEriraView* canvas() { return window().painterTools()->painterView(); }

    // Opens the file and runs the event loop until the canvas of its photo has drawn.
    void openUntilFirstFrame(const QString& path)
    {
        watch_.arm();
        opening().openImageURL(QUrl::fromLocalFile(path));
        processEventsUntil([&] { return !opening().isOpening() && canvas() && watch_.painted(); });
    }

    // Installs a read picture as the opening does, until the canvas has drawn.
    void installUntilFirstFrame(const Picture& picture)
    {
        watch_.arm();
        window().continueOpenImage(picture);
        processEventsUntil([&] { return canvas() && watch_.painted(); });
    }

    // Lets the snapshot of the last photo be written, so that it does not run into the next row.
    void settle()
    {
        if (canvas())
            canvas()->waitForBackgroundWork();
        Dispatch::waitForGlobalQueues();
    }

private:
    UserDefaults defaults_;
    MainMenu menu_;
    QKDocumentController controller_;
    FirstFrameWatch watch_;
};

// Made on first use; it goes before the application object does.
std::unique_ptr<Window>& windowSlot()
{
    static std::unique_ptr<Window> slot;
    return slot;
}

Window& window()
{
    if (!windowSlot())
        windowSlot() = std::make_unique<Window>();
    return *windowSlot();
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
BENCHMARK(BM_Reference_QtDecodes24MegapixelJpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_FileToFirstFrame(benchmark::State& state)
{
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
    const QString path = fixture(int(state.range(0)));
    for (auto _ : state) {
        window().openUntilFirstFrame(path);
        state.PauseTiming();
        window().settle();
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
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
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
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
    const Picture picture = PhotoLoader::load(jpeg60()).picture;
    for (auto _ : state) {
        const Picture scaled = LargePhotoLimit::scaledToLimit(picture);
        benchmark::DoNotOptimize(scaled.bits());
    }
}
BENCHMARK(BM_DownscaleAlone_60Megapixel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_InstallToFirstFrame(benchmark::State& state)
{
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
    const Picture picture = PhotoLoader::load(fixture(int(state.range(0)))).picture;
    for (auto _ : state) {
        state.PauseTiming();
        // A picture of its own each time, so that the window takes it for a new photo.
        const Picture fresh = picture.convertedToDepth(picture.bitsPerComponent() == 8 ? 16 : 8)
                                  .convertedToDepth(picture.bitsPerComponent());
        window().settle();
        state.ResumeTiming();
        window().installUntilFirstFrame(fresh);
    }
    window().settle();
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home; // settings, snapshots and caches stay out of the user's folders
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName("QuorvelAppBench");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (windowSlot())
        windowSlot()->settle();
    windowSlot().reset();
    benchmark::Shutdown();
    return 0;
}
