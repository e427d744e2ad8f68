#pragma once
// The launched main window the benchmarks drive, offscreen (the canvas on its CPU surface), made
// once for all rows with settings of its own.
#include "FirstFrameWatch.h"

#include "app/MainMenu.h"
#include "app/QKDocumentController.h"
#include "app/VanteloViewController.h"
#include "platform/foundation/UserDefaults.h"

class ImageOpening;

namespace appbench {

class BenchWindow {
public:
    BenchWindow();

    VanteloViewController& window() { return *controller_.vanteloViewController(); }
    ImageOpening& opening();
    CIZuradEriraView* canvas();

    // Opens the file and runs the event loop until the canvas of its photo has drawn.
    void openUntilFirstFrame(const QString& path);
    // Installs a read picture as the opening does, until the canvas has drawn.
    void installUntilFirstFrame(const Picture& picture);
    // Lets the snapshot of the last photo be written, so that it does not run into the next row.
    void settle();

private:
    UserDefaults defaults_;
    MainMenu menu_;
    QKDocumentController controller_;
    FirstFrameWatch watch_;
};

// Made on first use.
BenchWindow& benchWindow();
// Settles and destroys the window, before the application object goes.
void releaseBenchWindow();

} // namespace appbench
