// The cancel latency of an erase in the main window, offscreen, TBB held to 2 threads; pin the
// process to 2 cores (`taskset -c 0,1`) for the figures in bench/README.md.
//
// A 6000 x 4000 photo painted in code is installed in the window and a hole of 3 % of it is
// marked (1200 x 600 pixels in the middle). Each iteration presses the palette's Erase with
// method 1 and, once the run has reached its moment, the progress pane's Cancel; the time runs
// from that Cancel (the window's modalViewControllerDidFinish with YES) until the window's
// stopProgress has closed the pane and enabled the canvas (the kit's fade-out follows and is not
// counted). Goal: under 0.5 s on 2 cores in every case. Cases, by precision (normal, highest)
// and moment: as soon as the engine call has begun (the buffer being stacked), after the first
// progress report, and at 50 %. Counters: engine_ms, from Cancel until the engine call returned
// (the rest is the way back to the main thread and the canvas's finishing), percent, where the
// run was when Cancel came, and start_ms, from Erase until the engine call began (the pane, the
// full-size mask and its hole scan).
#include <tbb/global_control.h>

#include "BenchSupport.h"
#include "BenchWindow.h"
#include "TimedEngine.h"

#include "app/palette/DrawingToolbarController.h"
#include "kit/ProgressViewController.h"
#include "platform/ci/Image.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using appbench::benchWindow;
using appbench::processEventsUntil;
using appbench::TimedEngine;
using Clock = TimedEngine::Clock;

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
// The hole's share of each side: 0.2 x 0.15 = 3 % of the photo.
constexpr double kHoleWidthShare = 0.2;
constexpr double kHoleHeightShare = 0.15;

enum Moment { EngineBegun = 0, FirstReport = 1, Halfway = 2 };

// The photo installed and marked once; its marks survive a cancelled erase.
std::shared_ptr<TimedEngine> markedPhoto()
{
    static std::shared_ptr<TimedEngine> engine;
    if (engine)
        return engine;
    benchWindow().installUntilFirstFrame(appbench::paintedPhoto(kWidth, kHeight, 8));
    benchWindow().settle();
    CIZuradEriraView* canvas = benchWindow().canvas();
    engine = std::make_shared<TimedEngine>();
    canvas->setEraseEngine(engine);
    // The mask at the canvas's working size, the hole in the middle.
    const ci::Rect working = canvas->workingImage().extent();
    QImage mask(int(working.width), int(working.height), QImage::Format_RGBA8888);
    mask.fill(Qt::black);
    const QSizeF hole(working.width * kHoleWidthShare, working.height * kHoleHeightShare);
    QPainter(&mask).fillRect(QRectF(QPointF(working.width / 2 - hole.width() / 2,
                                            working.height / 2 - hole.height() / 2),
                                    hole),
                             Qt::white);
    canvas->applyMask(ci::Image::fromPicture(Picture::fromQImage(mask, 8)));
    return engine;
}

bool reached(const TimedEngine& engine, Moment moment)
{
    switch (moment) {
    case EngineBegun:
        return engine.hasStarted();
    case FirstReport:
        return engine.reports() > 0;
    case Halfway:
        return engine.lastPercent() >= 50;
    }
    return false;
}

void BM_CancelLatency_24Megapixel(benchmark::State& state)
{
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism,
                                    appbench::kThreads);
    const std::shared_ptr<TimedEngine> engine = markedPhoto();
    VanteloViewController& window = benchWindow().window();
    DrawingToolbarController& palette = *window.drawingToolbarController();
    palette.eraseQualitySegmentClicked(long(state.range(0)));
    const auto moment = Moment(state.range(1));
    double engineMs = 0;
    double percent = 0;
    double startMs = 0;
    for (auto _ : state) {
        engine->reset();
        const Clock::time_point pressed = Clock::now();
        palette.eraseButtonClick();
        processEventsUntil([&] { return reached(*engine, moment) || !window.progressIsActive(); });
        if (!window.progressIsActive()) {
            state.SkipWithError("the run ended before Cancel");
            break;
        }
        percent += engine->lastPercent();
        ProgressViewController* pane = window.progressViewController();
        const Clock::time_point cancelled = Clock::now();
        pane->cancelButtonClick(pane->cancelButton());
        processEventsUntil([&] { return !window.progressIsActive(); });
        const Clock::time_point closed = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(closed - cancelled).count());
        engineMs +=
            std::chrono::duration<double, std::milli>(engine->returnedAt() - cancelled).count();
        startMs += std::chrono::duration<double, std::milli>(engine->startedAt() - pressed).count();
        benchWindow().settle();
    }
    state.counters["engine_ms"] = benchmark::Counter(engineMs, benchmark::Counter::kAvgIterations);
    state.counters["percent"] = benchmark::Counter(percent, benchmark::Counter::kAvgIterations);
    state.counters["start_ms"] = benchmark::Counter(startMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CancelLatency_24Megapixel)
    ->ArgNames({"precision_0normal_2highest", "moment_0begun_1report_2half"})
    ->ArgsProduct({{0, 2}, {EngineBegun, FirstReport, Halfway}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

} // namespace
