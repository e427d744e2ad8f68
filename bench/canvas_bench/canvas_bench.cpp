// Benchmarks of the painting canvas, with TBB held to 2 threads, on the offscreen platform:
//  - open to first display of a 24-megapixel photo (6000 x 4000): the canvas made, laid out,
//    and its first picture drawn into a 1400 x 900 view (snapshot writing runs in the background
//    and is not counted);
//  - a redraw of the adjustment chain over a 1400 x 900 view of a 2-megapixel working picture
//    (temperature, exposure, colour controls, hue and noise reduction); the goal is 40 ms;
//  - a full-size bake of a 24-megapixel photo with an exposure change, from the request to the
//    new picture applied;
//  - the erase hand-off for a 24-megapixel photo with an engine that answers at once: mask at
//    full size, the request, the result applied, the mask cleared (everything but the engine).
// The first benchmark draws the 2-megapixel picture alone: a reference for comparing machines.
//
//   build-bench/bench/canvas_bench/canvas_bench          (after `make bench`)
#include <tbb/global_control.h>

#include "canvas/CIZuradEriraView.h"
#include "canvas/CanvasOwner.h"
#include "canvas/CanvasPalette.h"
#include "canvas/EraseEngine.h"
#include "platform/ci/Context.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/image/Picture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Threads the figures are quoted for.
constexpr int threads = 2;
// The view the pictures are drawn into.
constexpr int viewWidth = 1400;
constexpr int viewHeight = 900;

// A photo-like opaque 8-bit picture: a painted radial gradient with a grid of soft discs on it.
Picture photo(int width, int height)
{
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    QPainter painter(&image);
    QRadialGradient sky(width * 0.3, height * 0.2, std::max(width, height));
    sky.setColorAt(0, QColor(230, 200, 150));
    sky.setColorAt(1, QColor(30, 60, 110));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    for (int y = 0; y < height; y += 97)
        for (int x = 0; x < width; x += 113) {
            painter.setBrush(QColor((x / 7) % 256, (y / 5) % 256, (x + y) % 256, 120));
            painter.drawEllipse(QPoint(x, y), 40, 30);
        }
    painter.end();
    return Picture::fromQImage(image, 8);
}

const Picture& photo24()
{
    static const Picture p = photo(6000, 4000);
    return p;
}
const Picture& photo2()
{
    static const Picture p = photo(1732, 1155);
    return p;
}

void processEventsUntil(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Draws what a surface would show: the picture scaled into the view.
void drawIntoView(const ci::Context& context, const ci::Image& image)
{
    const QImage view = context.renderScaled(image, image.extent(), QSize(viewWidth, viewHeight));
    benchmark::DoNotOptimize(view.constBits());
}

class BenchPalette : public CanvasPalette {
public:
    QString selectedMethodName() const override { return "velmar0"; }
    void setSelectedButton() override {}
    void setEraseQuality() override {}
    void resetButtonClick() override {}
    void setBrushSize(double) override {}
    unsigned selectedTabIndex() const override { return 0; }
};

class BenchOwner : public CanvasOwner {
public:
    QObject object;
    BenchPalette palette;
    bool progressActive = false;
    int finishedErases = 0;

    QObject* ownerObject() override { return &object; }
    bool progressIsActive() const override { return progressActive; }
    void startProgress() override { progressActive = true; }
    void stopProgress() override
    {
        progressActive = false;
        ++finishedErases;
    }
    void updateProgress(double) override {}
    void startSmallProgress() override {}
    void stopSmallProgress() override {}
    void setContinueAfterApplyingBlock(std::function<void()>) override {}
    void applyEraseDrawingToolbarController(CanvasPalette*, int) override {}
    void _setImage(const Picture&, bool) override {}
    void applyMask(const ci::Image&) override {}
    CanvasPalette* drawingToolbar() const override { return const_cast<BenchPalette*>(&palette); }
    void fastHelpClick(const QVariantList&) override {}
    bool validateMoveButton() override { return true; }
};

// Answers with the photo itself at once.
class InstantEngine : public EraseEngine {
public:
    void setDelegate(ProgressHandler) override {}
    Picture inpaintImage(const Picture& image, const Picture&, int, float, int* status,
                         std::uint8_t*) override
    {
        *status = Done;
        return Picture::copyOf(image.width(), image.height(), image.bitsPerComponent(),
                               image.bits(), image.bytesPerRow());
    }
    Picture inpaintImageArray(const std::vector<Picture>& images, const Picture& mask, int method,
                              float quality, int* status, std::uint8_t* cancel) override
    {
        return inpaintImage(images.front(), mask, method, quality, status, cancel);
    }
};

std::unique_ptr<CIZuradEriraView> makeCanvas(const Picture& picture, BenchOwner* owner = nullptr)
{
    auto canvas = std::make_unique<CIZuradEriraView>(QRect(0, 0, viewWidth, viewHeight), picture,
                                                     nullptr, CIZuradEriraView::Surface::Raster);
    canvas->setOwner(owner);
    canvas->viewBoundsDidChange(QRectF(0, 0, viewWidth, viewHeight));
    return canvas;
}

ci::Image maskWithSquare(int width, int height, QRect marked)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(Qt::black);
    QPainter(&image).fillRect(marked, Qt::white);
    return ci::Image::fromPicture(Picture::fromQImage(image, 8));
}

void BM_Reference_Draw2MegapixelPicture(benchmark::State& state)
{
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
    const ci::Context context;
    const ci::Image image = ci::Image::fromPicture(photo2());
    for (auto _ : state)
        drawIntoView(context, image);
}
BENCHMARK(BM_Reference_Draw2MegapixelPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenToFirstDisplay_24Megapixel(benchmark::State& state)
{
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
    const ci::Context context;
    for (auto _ : state) {
        auto canvas = makeCanvas(photo24());
        drawIntoView(context, canvas->displayedImage());
        state.PauseTiming();
        canvas->waitForBackgroundWork();
        canvas.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenToFirstDisplay_24Megapixel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AdjustmentRedraw_2Megapixel(benchmark::State& state)
{
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
    const ci::Context context;
    auto canvas = makeCanvas(photo2());
    canvas->setMode(CIZuradEriraView::Adjust);
    canvas->setTemperature(5200);
    canvas->setExposure(0.4);
    canvas->setSaturation(1.2);
    canvas->setContrast(1.1);
    canvas->setHue(0.2);
    double exposure = 0.4;
    for (auto _ : state) {
        exposure = exposure > 0.5 ? 0.4 : exposure + 0.01; // a slider being dragged
        canvas->setExposure(exposure);
        drawIntoView(context, canvas->currentZoomedCIImage(true));
    }
    canvas->waitForBackgroundWork();
}
BENCHMARK(BM_AdjustmentRedraw_2Megapixel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FullSizeBake_24Megapixel(benchmark::State& state)
{
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
    BenchOwner owner;
    auto canvas = makeCanvas(photo24(), &owner);
    int finished = 0;
    const ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        CIZuradEriraView::kDidFinishGeneratingNotification, nullptr,
        [&](const Notification&) { ++finished; });
    canvas->setMode(CIZuradEriraView::Adjust);
    double exposure = 0.3;
    for (auto _ : state) {
        exposure = -exposure;
        canvas->setExposure(exposure);
        const int before = finished;
        canvas->fastSaveCurrentStateWithProgress(false);
        processEventsUntil([&] { return finished > before; });
        state.PauseTiming();
        canvas->waitForBackgroundWork();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FullSizeBake_24Megapixel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_EraseHandOff_24Megapixel(benchmark::State& state)
{
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
    UserDefaults::standard().setBool("ShowHelpAboutErasingModesOneTime", true);
    BenchOwner owner;
    auto canvas = makeCanvas(photo24(), &owner);
    canvas->setEraseEngine(std::make_shared<InstantEngine>());
    const ci::Image mask = maskWithSquare(6000, 4000, QRect(2000, 1500, 600, 400));
    for (auto _ : state) {
        state.PauseTiming();
        canvas->resetEraseDictionary();
        canvas->applyMask(mask);
        canvas->waitForBackgroundWork();
        const int before = owner.finishedErases;
        state.ResumeTiming();
        canvas->applyEraseWithMethod(0, {});
        processEventsUntil([&] { return owner.finishedErases > before; });
    }
    canvas->waitForBackgroundWork();
}
BENCHMARK(BM_EraseHandOff_24Megapixel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home; // snapshots and settings stay out of the user's folders
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName("QuorvelCanvasBench");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
