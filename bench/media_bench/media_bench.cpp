// Benchmarks of the media browser on the offscreen platform, over a folder of 200 photos of
// 6000 x 4000 pixels (JPEG, quality 90), all hard links of one photo written at start, so the
// files come from the page cache, as a folder looked at a moment ago does:
//  - the reference: one of those photos decoded whole (for comparing machines);
//  - the first screenful: from showing the 900 x 600 panel until every thumbnail on screen is
//    made, with the photos carrying a 160 x 107 EXIF preview, as cameras write them;
//  - the same with photos that carry no preview, so each thumbnail is decoded at a reduced size.
// Thumbnails are made one per core the process may use; pin it with taskset for a core count.
//
//   taskset -c 2,3 build-bench/bench/media_bench/media_bench      (after `make bench`)
#include "export/MediaBrowserPanelController.h"
#include "export/MediaLibraryController.h"
#include "export/MediaObjectListModel.h"
#include "export/PicturesFolderParser.h"
#include "support/ExifPhoto.h"
#include "support/PaintedPhoto.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

constexpr int kPhotoCount = 200;
const QSize kPhotoSize(6000, 4000);
const QSize kPreviewSize(160, 107);

QImage photo()
{
    return testsupport::paintedPhoto(kPhotoSize);
}

// A folder of kPhotoCount hard links of one photo, with or without its EXIF preview.
class PhotoFolder {
public:
    explicit PhotoFolder(bool withPreview)
    {
        static const QImage picture = photo();
        const QString first = dir_.filePath(QStringLiteral("IMG_0000.JPG"));
        const QImage preview =
            withPreview ? picture.scaled(kPreviewSize, Qt::KeepAspectRatio) : QImage();
        if (!testsupport::writeExifPhoto(first, picture, 1, preview))
            qFatal("cannot write %s", qPrintable(first));
        for (int i = 1; i < kPhotoCount; ++i) {
            const QString name =
                dir_.filePath(QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0')));
            if (::link(QFile::encodeName(first).constData(), QFile::encodeName(name).constData()) !=
                0)
                qFatal("cannot link %s", qPrintable(name));
        }
    }
    QString path() const { return dir_.path(); }
    QString firstPhoto() const { return dir_.filePath(QStringLiteral("IMG_0000.JPG")); }

private:
    QTemporaryDir dir_;
};

void waitUntil(const std::function<bool()>& condition)
{
    while (!condition())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

struct Screenful {
    double seconds = 0.0; // from showing the panel until the thumbnails on screen are all made
    int rows = 0;         // the thumbnails on screen
};

Screenful firstScreenful(const PhotoFolder& folder)
{
    MediaLibraryController library(MediaLibraryController::kMediaTypeImage, [root = folder.path()] {
        std::vector<std::unique_ptr<MediaParser>> parsers;
        parsers.push_back(std::make_unique<PicturesFolderParser>(root));
        return parsers;
    });
    MediaBrowserPanelController panel(library);
    QElapsedTimer clock;
    clock.start();
    panel.showWindow();
    MediaObjectListModel* model = panel.objectModel();
    QList<int> rows;
    waitUntil([&] {
        if (model->rowCount() != kPhotoCount)
            return false;
        rows = panel.visibleRows();
        return !rows.isEmpty() && std::all_of(rows.begin(), rows.end(), [&](int row) {
            return model->thumbnails().isDone(row);
        });
    });
    const Screenful screenful{clock.nsecsElapsed() / 1e9, int(rows.size())};
    // Let the rest finish off the clock, so the next run starts from a quiet machine.
    waitUntil([&] { return model->thumbnails().pendingCount() == 0; });
    return screenful;
}

void measureFirstScreenful(benchmark::State& state, const PhotoFolder& folder)
{
    for (auto _ : state) {
        const Screenful screenful = firstScreenful(folder);
        state.SetIterationTime(screenful.seconds);
        state.counters["on_screen"] = screenful.rows;
    }
}

void BM_Reference_Decode24MegapixelJpeg(benchmark::State& state)
{
    static const PhotoFolder folder(false);
    for (auto _ : state) {
        QImageReader reader(folder.firstPhoto());
        benchmark::DoNotOptimize(reader.read());
    }
}
BENCHMARK(BM_Reference_Decode24MegapixelJpeg)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

void BM_FirstScreenful_200Photos_WithPreviews(benchmark::State& state)
{
    static const PhotoFolder folder(true);
    measureFirstScreenful(state, folder);
}
BENCHMARK(BM_FirstScreenful_200Photos_WithPreviews)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

void BM_FirstScreenful_200Photos_WithoutPreviews(benchmark::State& state)
{
    static const PhotoFolder folder(false);
    measureFirstScreenful(state, folder);
}
BENCHMARK(BM_FirstScreenful_200Photos_WithoutPreviews)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("QuorvelMediaBench");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
