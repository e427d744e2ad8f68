// The main window of the benchmarks (see the header).
#include "BenchWindow.h"

#include "BenchSupport.h"

#include "app/opening/ImageOpening.h"
#include "app/services/PainterToolsService.h"
#include "platform/foundation/Dispatch.h"

#include <QCoreApplication>

#include <memory>

namespace appbench {

namespace {

// The single owner of the shared window. releaseBenchWindow empties it explicitly, so the window
// never outlives the application.
std::unique_ptr<BenchWindow>& windowSlot()
{
    static std::unique_ptr<BenchWindow> slot;
    return slot;
}

} // namespace

// Members are built in declaration order: defaults_ and menu_ come before controller_, which is
// handed pointers to both.
BenchWindow::BenchWindow()
    : defaults_(folder().filePath("settings.conf")),
      controller_(AppContext{&defaults_, {"quorvel"}, &menu_})
{
    controller_.openUntitledDocumentAndDisplay();
    // A filter on the application sees the paint events of every widget, including the canvas's
    // children.
    QCoreApplication::instance()->installEventFilter(&watch_);
}

ImageOpening& BenchWindow::opening()
{
    return dynamic_cast<ImageOpening&>(*window().imageOpening());
}

CIZuradEriraView* BenchWindow::canvas()
{
    return window().painterTools()->painterView();
}

void BenchWindow::openUntilFirstFrame(const QString& path)
{
    // Arming clears any paint left from the previous photo, so only a frame drawn after this open
    // counts.
    watch_.arm();
    opening().openImageURL(QUrl::fromLocalFile(path));
    processEventsUntil([&] { return !opening().isOpening() && canvas() && watch_.painted(); });
}

void BenchWindow::installUntilFirstFrame(const Picture& picture)
{
    watch_.arm();
    window().continueOpenImage(picture);
    processEventsUntil([&] { return canvas() && watch_.painted(); });
}

void BenchWindow::settle()
{
    // There may be no canvas yet before any photo is shown. Its background work is awaited before
    // the global queues.
    if (canvas())
        canvas()->waitForBackgroundWork();
    Dispatch::waitForGlobalQueues();
}

BenchWindow& benchWindow()
{
    if (!windowSlot())
        windowSlot() = std::make_unique<BenchWindow>();
    return *windowSlot();
}

void releaseBenchWindow()
{
    // Settles before destroying, so the last photo's background work has finished.
    if (windowSlot())
        windowSlot()->settle();
    windowSlot().reset();
}

} // namespace appbench
