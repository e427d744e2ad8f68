// Benchmarks of saving from the main window, offscreen (CPU canvas surface), TBB held to 2
// threads; pin the process to 2 cores (`taskset -c 0,1`) for the figures in bench/README.md.
//  - OK to clean: a 24-megapixel photo with one erase applied, from OK in the save panel until
//    the window is clean again (the full-size result rendered, written through a temporary file
//    with its metadata, checked, renamed, and installed), as a JPEG (goal: under 1.5 s on 2
//    cores) and as a 16-bit LZW TIFF;
//  - where that time goes: the full-size result alone, and the write alone of each type.
// The reference row writes the same picture as a JPEG with Qt's own writer: compare rows with it
// across machines. The photo is painted and written by the program into a temporary folder
// (6000 x 4000 pixels); the erase (method 1, a hole of 1 % of the frame) runs once, untimed.
//
//   taskset -c 0,1 build-bench/bench/app_bench/saving_bench      (after `make bench`)
#include <tbb/global_control.h>

#include "BenchSupport.h"
#include "BenchWindow.h"

#include "app/MyDocument.h"
#include "app/opening/ImageOpening.h"
#include "app/saving/DocumentSaving.h"
#include "canvas/CIZuradEriraView.h"
#include "export/SavePanel.h"
#include "export/TLExportOptionsView.h"
#include "platform/ci/Image.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/image/ImageDestination.h"
#include "platform/image/UniformType.h"

#include <QApplication>
#include <QComboBox>
#include <QImageWriter>
#include <QLineEdit>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using appbench::benchWindow;
using appbench::folder;
using appbench::kThreads;
using appbench::processEventsUntil;

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
// The erased hole: this share of each side, at the centre.
constexpr double kHoleShare = 0.1;

QString writtenPhoto()
{
    const QString path = folder().filePath("photo24.jpg");
    std::fprintf(stderr, "writing photo24.jpg (%d x %d)...\n", kWidth, kHeight);
    ImageDestination destination(path, UniformType::jpeg);
    destination.addImage(appbench::paintedPhoto(kWidth, kHeight, 8),
                         {{"LossyCompressionQuality", 0.9},
                          {"{TIFF}", QVariantMap{{"Model", "Bench Camera"}}},
                          {"{Exif}", QVariantMap{{"ExposureTime", 0.01}}}});
    if (!destination.finalize())
        std::fprintf(stderr, "could not write the photo: %s\n",
                     qPrintable(destination.errorString()));
    return path;
}

// A mask of the canvas's working size with the centred hole marked.
ci::Image holeMask(const ci::Rect& working)
{
    QImage image(int(working.width), int(working.height), QImage::Format_RGBA8888);
    image.fill(Qt::black);
    const QRectF hole(working.width * (0.5 - kHoleShare / 2),
                      working.height * (0.5 - kHoleShare / 2), working.width * kHoleShare,
                      working.height * kHoleShare);
    QPainter(&image).fillRect(hole, Qt::white);
    return ci::Image::fromPicture(Picture::fromQImage(image, 8));
}

VanteloViewController& controller()
{
    return benchWindow().window();
}

DocumentSaving& saving()
{
    return dynamic_cast<DocumentSaving&>(*controller().documentSaving());
}

// The photo opened and erased once, the first time a row needs it.
void openAndEraseOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // The one-time hint about erasing modes would wait for an answer.
    UserDefaults::standard().setBool("ShowHelpAboutErasingModesOneTime", true);
    benchWindow().openUntilFirstFrame(writtenPhoto());
    CIZuradEriraView* canvas = benchWindow().canvas();
    const Picture opened = controller().image();
    std::fprintf(stderr, "erasing once...\n");
    controller().applyMask(holeMask(canvas->workingImage().extent()));
    canvas->applyEraseWithMethod(1, {});
    processEventsUntil(
        [&] { return !controller().progressIsActive() && !(controller().image() == opened); });
    benchWindow().settle();
}

// The save panel open for the type and the file, ready for OK.
SavePanel& panelFor(const QString& type, const QString& path)
{
    controller().document().updateChangeCount(MyDocument::ChangeType::Done);
    controller().saveImage();
    processEventsUntil([] { return saving().savePanel() != nullptr; });
    SavePanel& panel = *saving().savePanel();
    auto* options = qobject_cast<TLExportOptionsView*>(panel.accessoryView());
    options->popUpButton()->setCurrentIndex(int(TLExportOptionsView::saveTypes().indexOf(type)));
    emit options->popUpButton()->activated(options->popUpButton()->currentIndex());
    options->depthPopUpButton()->setCurrentIndex(TLExportOptionsView::kSixteenBitsItem);
    panel.fileNameField()->setText(path);
    // Every row writes over its file of the row before.
    panel.setOption(QFileDialog::DontConfirmOverwrite);
    return panel;
}

QString typeOf(int index)
{
    return index == 0 ? UniformType::jpeg : UniformType::tiff;
}

void BM_Reference_QtWrites24MegapixelJpeg(benchmark::State& state)
{
    openAndEraseOnce();
    const QImage image = controller().image().toQImage();
    const QString path = folder().filePath("reference.jpg");
    for (auto _ : state) {
        QImageWriter writer(path, "jpeg");
        writer.setQuality(85);
        benchmark::DoNotOptimize(writer.write(image));
    }
}
BENCHMARK(BM_Reference_QtWrites24MegapixelJpeg)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

void BM_OkToClean(benchmark::State& state)
{
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, kThreads);
    openAndEraseOnce();
    const QString type = typeOf(int(state.range(0)));
    const QString path = folder().filePath("saved." + UniformType::preferredExtension(type));
    for (auto _ : state) {
        state.PauseTiming();
        benchWindow().settle();
        SavePanel& panel = panelFor(type, path);
        state.ResumeTiming();
        static_cast<QDialog&>(panel).accept();
        processEventsUntil(
            [] { return !saving().isSaving() && !controller().document().isDocumentEdited(); });
    }
    benchWindow().settle();
}
BENCHMARK(BM_OkToClean)
    ->ArgName("0_jpeg_1_tiff16bitLzw")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

void BM_FullSizeResultAlone(benchmark::State& state)
{
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, kThreads);
    openAndEraseOnce();
    for (auto _ : state) {
        state.PauseTiming();
        controller().document().updateChangeCount(MyDocument::ChangeType::Done);
        state.ResumeTiming();
        benchmark::DoNotOptimize(controller().resultImage().bits());
    }
    controller().document().updateChangeCount(MyDocument::ChangeType::Cleared);
}
BENCHMARK(BM_FullSizeResultAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_WriteAlone(benchmark::State& state)
{
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, kThreads);
    openAndEraseOnce();
    const QString type = typeOf(int(state.range(0)));
    const QString path = folder().filePath("written." + UniformType::preferredExtension(type));
    QVariantMap properties = controller().imageProperties();
    properties.insert("Depth", type == UniformType::tiff ? 16 : 8);
    properties.insert("LossyCompressionQuality", 0.85);
    properties.insert("{TIFF}", QVariantMap{{"Compression", 5}});
    const Picture picture = controller().image();
    for (auto _ : state) {
        ImageDestination destination(path, type);
        destination.addImage(picture, properties);
        benchmark::DoNotOptimize(destination.finalize());
    }
}
BENCHMARK(BM_WriteAlone)
    ->ArgName("0_jpeg_1_tiff16bitLzw")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return appbench::runBenchmarks(argc, argv, "QuorvelSavingBench");
}
