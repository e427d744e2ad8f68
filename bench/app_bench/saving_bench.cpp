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

#include "app/AppContext.h"
#include "app/MainMenu.h"
#include "app/MyDocument.h"
#include "app/QKDocumentController.h"
#include "app/VanteloViewController.h"
#include "app/opening/ImageOpening.h"
#include "app/saving/DocumentSaving.h"
#include "app/services/PainterToolsService.h"
#include "canvas/CIZuradEriraView.h"
#include "export/SavePanel.h"
#include "export/TLExportOptionsView.h"
#include "platform/ci/Image.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/image/ImageDestination.h"
#include "platform/image/UniformType.h"

#include <QApplication>
#include <QComboBox>
#include <QImageWriter>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Threads the figures are quoted for.
constexpr int threads = 2;
constexpr int photoWidth = 6000;
constexpr int photoHeight = 4000;
// The erased hole: this share of each side, at the centre.
constexpr double holeShare = 0.1;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A photo-like opaque picture: a painted gradient with a grid of soft discs on it.
Picture paintedPhoto()
{
    QImage image(photoWidth, photoHeight, QImage::Format_RGBA8888);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, photoWidth, photoHeight);
    sky.setColorAt(0, QColor(230, 200, 150));
    sky.setColorAt(1, QColor(30, 60, 110));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    for (int y = 0; y < photoHeight; y += 97) {
        for (int x = 0; x < photoWidth; x += 113) {
            painter.setBrush(QColor((x / 7) % 256, (y / 5) % 256, (x + y) % 256, 120));
            painter.drawEllipse(QPoint(x, y), 40, 30);
        }
    }
    painter.end();
    return Picture::fromQImage(image, 8);
}

const QString& photoFile()
{
    static const QString path = [] {
        const QString written = folder().filePath("photo24.jpg");
        std::fprintf(stderr, "writing photo24.jpg (%d x %d)...\n", photoWidth, photoHeight);
        ImageDestination destination(written, UniformType::jpeg);
        destination.addImage(paintedPhoto(), {{"LossyCompressionQuality", 0.9},
                                              {"{TIFF}", QVariantMap{{"Model", "Bench Camera"}}},
                                              {"{Exif}", QVariantMap{{"ExposureTime", 0.01}}}});
        if (!destination.finalize())
            std::fprintf(stderr, "could not write the photo: %s\n", qPrintable(destination.errorString()));
        return written;
    }();
    return path;
}

void processEventsUntil(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A mask of the canvas's size with the centred hole marked.
ci::Image holeMask(const ci::Rect& extent)
{
    QImage image(int(extent.width), int(extent.height), QImage::Format_RGBA8888);
    image.fill(Qt::black);
    const QRect hole(int(extent.width * (0.5 - holeShare / 2)), int(extent.height * (0.5 - holeShare / 2)),
                     int(extent.width * holeShare), int(extent.height * holeShare));
    QPainter(&image).fillRect(hole, Qt::white);
    return ci::Image::fromPicture(Picture::fromQImage(image, 8));
}

// The launched window with the photo open and one erase applied, made once for all rows.
class Window {
public:
    Window()
        : defaults_(folder().filePath("settings.conf")),
          documents_(AppContext{&defaults_, {"quorvel"}, &menu_})
    {
        // The one-time erase hint would wait for an answer.
        UserDefaults::standard().setBool("ShowHelpAboutErasingModesOneTime", true);
        documents_.openUntitledDocumentAndDisplay();
        openAndErase();
    }

    VanteloViewController& controller() { return *documents_.vanteloViewController(); }
    DocumentSaving& saving() { return dynamic_cast<DocumentSaving&>(*controller().documentSaving()); }

    // Opens the panel for the type and the file, ready for OK.
    SavePanel& panelFor(const QString& type, const QString& path)
    {
        controller().document().updateChangeCount(MyDocument::ChangeType::Done);
        controller().saveImage();
        processEventsUntil([&] { return saving().savePanel() != nullptr; });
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

    // OK in the panel, then the event loop until the window is clean.
    void confirmUntilClean(SavePanel& panel)
    {
        static_cast<QDialog&>(panel).accept();
        processEventsUntil([&] { return !saving().isSaving() && !controller().document().isDocumentEdited(); });
    }

    void settle()
    {
        if (CIZuradEriraView* canvas = controller().painterTools()->painterView())
            canvas->waitForBackgroundWork();
        Dispatch::waitForGlobalQueues();
    }

private:
    void openAndErase()
    {
        auto& opening = dynamic_cast<ImageOpening&>(*controller().imageOpening());
        opening.openImageURL(QUrl::fromLocalFile(photoFile()));
        processEventsUntil([&] { return !opening.isOpening() && controller().painterTools()->painterView(); });
        CIZuradEriraView* canvas = controller().painterTools()->painterView();
        const Picture opened = controller().image();
        std::fprintf(stderr, "erasing once...\n");
        controller().applyMask(holeMask(canvas->mask().extent()));
        canvas->applyEraseWithMethod(1, {});
        processEventsUntil([&] { return !controller().progressIsActive() && !(controller().image() == opened); });
        settle();
    }

    UserDefaults defaults_;
    MainMenu menu_;
    QKDocumentController documents_;
};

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

QString typeOf(int index)
{
    return index == 0 ? UniformType::jpeg : UniformType::tiff;
}

void BM_Reference_QtWrites24MegapixelJpeg(benchmark::State& state)
{
    const QImage image = window().controller().image().toQImage();
    const QString path = folder().filePath("reference.jpg");
    for (auto _ : state) {
        QImageWriter writer(path, "jpeg");
        writer.setQuality(85);
        benchmark::DoNotOptimize(writer.write(image));
    }
}
BENCHMARK(BM_Reference_QtWrites24MegapixelJpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_OkToClean(benchmark::State& state)
{
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
    const QString type = typeOf(int(state.range(0)));
    const QString path = folder().filePath("saved." + UniformType::preferredExtension(type));
    for (auto _ : state) {
        state.PauseTiming();
        window().settle();
        SavePanel& panel = window().panelFor(type, path);
        state.ResumeTiming();
        window().confirmUntilClean(panel);
    }
    window().settle();
}
BENCHMARK(BM_OkToClean)
    ->ArgName("0_jpeg_1_tiff16bitLzw")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

void BM_FullSizeResultAlone(benchmark::State& state)
{
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
    VanteloViewController& controller = window().controller();
    for (auto _ : state) {
        state.PauseTiming();
        controller.document().updateChangeCount(MyDocument::ChangeType::Done);
        state.ResumeTiming();
        benchmark::DoNotOptimize(controller.resultImage().bits());
    }
    controller.document().updateChangeCount(MyDocument::ChangeType::Cleared);
}
BENCHMARK(BM_FullSizeResultAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_WriteAlone(benchmark::State& state)
{
    const tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
    const QString type = typeOf(int(state.range(0)));
    const QString path = folder().filePath("written." + UniformType::preferredExtension(type));
    QVariantMap properties = window().controller().imageProperties();
    properties.insert("Depth", type == UniformType::tiff ? 16 : 8);
    properties.insert("LossyCompressionQuality", 0.85);
    properties.insert("{TIFF}", QVariantMap{{"Compression", 5}});
    const Picture picture = window().controller().image();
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home; // settings, snapshots and caches stay out of the user's folders
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName("QuorvelSavingBench");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (windowSlot())
        windowSlot()->settle();
    windowSlot().reset();
    benchmark::Shutdown();
    return 0;
}
