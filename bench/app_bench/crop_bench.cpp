// Cropping a 40-megapixel photo, offscreen, TBB held to 2 threads; pin the process to 2 cores
// (`taskset -c 0,1`) for the figures in bench/README.md.
//
// BM_CropRender_40Megapixel: the crop alone (what Apply renders on a worker thread) of an
// 8000 x 5000 photo turned 7 degrees, mirrored and cut to 7000 x 4300, at 8 and 16 bits. Goal:
// under 2 s on 2 cores.
//
// BM_ApplyCrop_40Megapixel_LongestStall: the same crop through the window's Apply, with the photo
// in the crop mode; the figure is the longest gap between two beats of a 5 ms timer on the main
// thread, from the click until the cropped photo is the window's picture and the crop mode is
// left. Goal: under 100 ms. Counter: total_ms, from the click to the installed picture. Each
// iteration ends with Undo, which brings the whole photo back into the crop mode, and waits for
// the canvas's working copy of it, so that every Apply starts from a window at rest.
#include <tbb/global_control.h>

#include "BenchSupport.h"
#include "BenchWindow.h"

#include "app/imageview/CropRendering.h"
#include "app/imageview/TLImageView.h"
#include "app/palette/DrawingToolbarController.h"
#include "app/services/PainterToolsService.h"
#include "canvas/CIZuradEriraView.h"
#include "platform/foundation/UndoManager.h"

#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace {

using appbench::benchWindow;
using appbench::processEventsUntil;

constexpr int kWidth = 8000;
constexpr int kHeight = 5000;
constexpr double kTurnDegrees = 7.0;
constexpr double kCropWidth = 7000;
constexpr double kCropHeight = 4300;
constexpr int kHeartbeatMs = 5;

void BM_CropRender_40Megapixel(benchmark::State& state)
{
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism,
                                    appbench::kThreads);
    CropRendering::CropRequest request;
    request.source = appbench::paintedPhoto(kWidth, kHeight, int(state.range(0)));
    request.imageFrame = {0, 0, double(kWidth), double(kHeight)};
    request.scale = 1;
    request.rotationRadians = -kTurnDegrees / 180.0 * M_PI;
    request.flippedHorizontal = true;
    request.cropFrame = {(kWidth - kCropWidth) / 2, (kHeight - kCropHeight) / 2, kCropWidth,
                         kCropHeight};
    for (auto _ : state) {
        const std::optional<CropRendering::CropResult> crop = CropRendering::croppedImage(request);
        if (!crop) {
            state.SkipWithError("no crop");
            break;
        }
        benchmark::DoNotOptimize(crop->picture);
    }
}
BENCHMARK(BM_CropRender_40Megapixel)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

// The canvas has its working copy of the photo: each Apply starts from a window at rest.
bool canvasSettled(const VanteloViewController& window)
{
    const CIZuradEriraView* canvas =
        window.painterTools() ? window.painterTools()->painterView() : nullptr;
    return !canvas || !canvas->isPreparingWorkingImage();
}

// Turns, mirrors and frames the photo in the crop view as the user would before Apply.
void prepareCrop(TLImageView& view)
{
    view.rotateImageForCropToAngle(kTurnDegrees);
    view.flipHorizontal(false);
    const geo::Rect layer = view.imageLayer()->frame();
    const double shareX = kCropWidth / kWidth;
    const double shareY = kCropHeight / kHeight;
    view.setCropFrame({layer.midX() - layer.size.width * shareX / 2,
                       layer.midY() - layer.size.height * shareY / 2, layer.size.width * shareX,
                       layer.size.height * shareY});
    view.validateCropButton();
}

void BM_ApplyCrop_40Megapixel_LongestStall(benchmark::State& state)
{
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism,
                                    appbench::kThreads);
    benchWindow().installUntilFirstFrame(appbench::paintedPhoto(kWidth, kHeight, 8));
    VanteloViewController& window = benchWindow().window();
    window.cropButtonClick(nullptr);
    processEventsUntil(
        [&] { return window.tool() == VanteloViewController::kCropTool && canvasSettled(window); });
    double totalMs = 0;
    for (auto _ : state) {
        TLImageView& view = *window.responderView();
        prepareCrop(view);
        QElapsedTimer sinceBeat;
        qint64 longest = 0;
        QTimer heartbeat;
        QObject::connect(&heartbeat, &QTimer::timeout,
                         [&] { longest = std::max(longest, sinceBeat.restart()); });
        QElapsedTimer total;
        total.start();
        sinceBeat.start();
        heartbeat.start(kHeartbeatMs);
        window.applyCropClick(nullptr);
        longest = std::max(longest, sinceBeat.restart());
        processEventsUntil([&] {
            return !window.isApplyingCrop() && window.tool() != VanteloViewController::kCropTool;
        });
        longest = std::max(longest, sinceBeat.elapsed());
        heartbeat.stop();
        totalMs += double(total.elapsed());
        state.SetIterationTime(double(longest) / 1000.0);
        if (window.image().size().width() >= kWidth) {
            state.SkipWithError("the crop was not applied");
            break;
        }
        window.undoManager()->undo();
        processEventsUntil([&] {
            return window.tool() == VanteloViewController::kCropTool &&
                   !view.hasPendingRotation() && view.image().size().width() == kWidth &&
                   canvasSettled(window);
        });
    }
    state.counters["total_ms"] = benchmark::Counter(totalMs, benchmark::Counter::kAvgIterations);
    benchWindow().settle();
}
BENCHMARK(BM_ApplyCrop_40Megapixel_LongestStall)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
