// Benchmarks of painting on the canvas, with TBB held to 2 threads, on the offscreen platform (CPU
// surface), with a 2-megapixel working picture (1732 x 1155) fitted into a 1400 x 900 picture area:
//  - one drag event of the brush (40 points, fully soft) that lays one dab, with the redisplay of
//    the region it changed; the goal is under 10 ms on 2 cores;
//  - a fast drag event (60 points in one event) that lays a run of dabs, with its redisplay;
//  - a move of the pointer while a polygonal lasso of 40 corners is open: its rubber band redrawn;
//  - the click that closes that polygon: the outline applied to the mask, and the redisplay.
// Events go through the application as mouse events; the redisplay is the paint the event loop
// then runs. Built into canvas_bench (its main).
#include <tbb/global_control.h>

#include "canvas/CIZuradEriraView.h"
#include "canvas/CanvasZoom.h"
#include "canvas/LassoSelection.h"
#include "platform/image/Picture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Threads the figures are quoted for.
constexpr int kThreads = 2;
// The window: its picture area is (15, 15, 1400, 900).
constexpr int kSuperviewWidth = 1400 + 293;
constexpr int kSuperviewHeight = 900 + 30;

// A photo-like opaque 8-bit picture of 2 megapixels: gradients with some fine texture.
const Picture& workingPhoto()
{
    static const Picture photo = [] {
        const int width = 1732;
        const int height = 1155;
        std::vector<std::uint8_t> bytes(std::size_t(width) * height * 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                std::uint8_t* p = &bytes[(std::size_t(y) * width + x) * 4];
                p[0] = std::uint8_t(128 + 100 * std::sin(x * 0.01) + (x * y) % 17);
                p[1] = std::uint8_t(128 + 100 * std::cos(y * 0.013) + (x + y) % 13);
                p[2] = std::uint8_t((x * 255) / width);
                p[3] = 255;
            }
        return Picture::fromPixels(width, height, 8, std::move(bytes));
    }();
    return photo;
}

// A shown window with the canvas fitted in it.
struct PaintingWindow {
    std::unique_ptr<QWidget> superview = std::make_unique<QWidget>();
    CIZuradEriraView* canvas = nullptr;

    PaintingWindow()
    {
        superview->resize(kSuperviewWidth, kSuperviewHeight);
        canvas = new CIZuradEriraView(QRect(15, 15, 1400, 900), workingPhoto(), superview.get(),
                                      CIZuradEriraView::Surface::Raster);
        superview->show();
        canvas->viewBoundsDidChange(QRectF(canvas->rect()));
        canvas->zoom().zoomToFitRect();
        settle();
    }
    ~PaintingWindow() { canvas->waitForBackgroundWork(); }

    // Runs the event loop until nothing is pending (the paints included).
    static void settle() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

    void send(QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, canvas->mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(canvas, &event);
    }
    void press(QPointF at) { send(QEvent::MouseButtonPress, at, Qt::LeftButton); }
    void dragTo(QPointF at) { send(QEvent::MouseMove, at, Qt::LeftButton); }
    void release(QPointF at) { send(QEvent::MouseButtonRelease, at, Qt::NoButton); }
    void hover(QPointF at) { send(QEvent::MouseMove, at, Qt::NoButton); }
};

// A point on a zig-zag through the picture, `step` points apart from the one before.
QPointF zigZag(int index, double step, QSize area)
{
    const double width = area.width() - 200;
    const double along = std::fmod(index * step, 2 * width);
    const double x = 100 + (along < width ? along : 2 * width - along);
    const double y = 100 + std::fmod(index * step / width * 40, area.height() - 200);
    return {x, y};
}

void benchmarkDrag(benchmark::State& state, double pointsPerEvent)
{
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, kThreads);
    PaintingWindow window;
    const QSize area = window.canvas->size();
    int index = 0;
    window.press(zigZag(index, pointsPerEvent, area));
    PaintingWindow::settle();
    for (auto _ : state) {
        window.dragTo(zigZag(++index, pointsPerEvent, area));
        PaintingWindow::settle();
    }
    window.release(zigZag(index, pointsPerEvent, area));
    PaintingWindow::settle();
}

void BM_Dab_2Megapixel(benchmark::State& state)
{
    benchmarkDrag(state, 4);
}
BENCHMARK(BM_Dab_2Megapixel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

void BM_FastDrag_2Megapixel(benchmark::State& state)
{
    benchmarkDrag(state, 60);
}
BENCHMARK(BM_FastDrag_2Megapixel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(100);

// A polygon of 40 corners on a circle of 300 points round the middle of the view.
struct Polygon {
    PaintingWindow& window;
    QPointF corner(int i) const
    {
        const QPointF centre(window.canvas->width() / 2.0, window.canvas->height() / 2.0);
        const double angle = i * 2 * M_PI / 40;
        return centre + QPointF(300 * std::cos(angle), 300 * std::sin(angle));
    }
    void click(QPointF at)
    {
        window.hover(at);
        window.press(at);
        window.release(at);
    }
    void open()
    {
        for (int i = 0; i < 40; ++i)
            click(corner(i));
        PaintingWindow::settle();
    }
};

PaintingWindow& lassoWindow(PaintingWindow& window)
{
    window.canvas->lasso().setPoligonalLasso(true);
    window.canvas->lasso().setLassoTool(true);
    return window;
}

void BM_LassoRubberBand_2Megapixel(benchmark::State& state)
{
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, kThreads);
    PaintingWindow window;
    Polygon polygon{lassoWindow(window)};
    polygon.open();
    int index = 0;
    for (auto _ : state) {
        window.hover(polygon.corner(39) + QPointF(4 * (++index % 20), 0));
        PaintingWindow::settle();
    }
}
BENCHMARK(BM_LassoRubberBand_2Megapixel)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(200);

void BM_PolygonLassoApplied_2Megapixel(benchmark::State& state)
{
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, kThreads);
    PaintingWindow window;
    Polygon polygon{lassoWindow(window)};
    for (auto _ : state) {
        state.PauseTiming();
        polygon.open();
        state.ResumeTiming();
        polygon.click(polygon.corner(0)); // on the start point: closes and applies
        PaintingWindow::settle();
    }
}
BENCHMARK(BM_PolygonLassoApplied_2Megapixel)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

} // namespace
