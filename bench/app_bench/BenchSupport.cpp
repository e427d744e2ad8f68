// What the main window benchmarks share (see the header).
#include "BenchSupport.h"

#include "BenchWindow.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace appbench {

// One temporary folder for the whole run, made on first call: the photo files and the window's
// settings file all go into it, so a second call finds what the first call wrote there.
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

Picture paintedPhoto(int width, int height, int depth)
{
    // A depth of 16 gives 16 bits per channel; every other value gives 8 bits per channel.
    QImage image(width, height, depth == 16 ? QImage::Format_RGBA64 : QImage::Format_RGBA8888);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient is centred at 30 % across and 20 % down, with the longer side as its radius:
    // for 6000 x 4000 that is (1800, 800) with radius 6000.
    QRadialGradient sky(width * 0.3, height * 0.2, std::max(width, height));
    sky.setColorAt(0, QColor(230, 200, 150));
    sky.setColorAt(1, QColor(30, 60, 110));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    // The steps are 97 down and 113 across, so 6000 x 4000 gets 42 rows of 54 half-transparent 80
    // x 60 discs.
    for (int y = 0; y < height; y += 97) {
        for (int x = 0; x < width; x += 113) {
            painter.setBrush(QColor((x / 7) % 256, (y / 5) % 256, (x + y) % 256, 120));
            painter.drawEllipse(QPoint(x, y), 40, 30);
        }
    }
    painter.end();
    return Picture::fromQImage(image, depth);
}

void processEventsUntil(const std::function<bool()>& done)
{
    // Checks the condition before each round, so it returns at once if it already holds. Each
    // round waits at most 5 ms for events. There is no time limit.
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

int runBenchmarks(int argc, char** argv, const char* applicationName)
{
    // These are set before the application object exists. The temporary home is declared before
    // the application, so it outlives it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(applicationName));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Runs after the benchmarks but while the application object still exists, because the
    // window's widgets need it.
    releaseBenchWindow();
    benchmark::Shutdown();
    return 0;
}

} // namespace appbench
