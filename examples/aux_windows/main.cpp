// The auxiliary windows one at a time, with the program's own settings and folders:
//   aux_windows welcome|preferences|about|acknowledgements|review|import|media [--screenshot FILE]
// --screenshot grabs the window after it has settled and quits.
#include "export/AboutWindowController.h"
#include "export/AcknowledgementsWindowController.h"
#include "export/MediaBrowserPanelController.h"
#include "export/MediaLibraryController.h"
#include "export/PreferencesWindowController.h"
#include "export/QKImportWindowController.h"
#include "export/TLReviewAppViewController.h"
#include "export/TLWelcomeScreenWindowController.h"
#include "kit/SkinFont.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

namespace {

// Settles for a second, grabs the window into the file and quits, with an error when the picture
// could not be saved.
void screenshotLater(QWidget* window, const QString& path)
{
    QTimer::singleShot(1000, window,
                       [window, path] { QApplication::exit(window->grab().save(path) ? 0 : 1); });
}

// The review request needs a window to cover: a plain dark one of the main window's size.
std::unique_ptr<QWidget> reviewCover(TLReviewAppViewController& review)
{
    auto host = std::make_unique<QWidget>();
    host->resize(1200, 780);
    host->setStyleSheet(QStringLiteral("background: #1e1e1e;"));
    review.view()->setParent(host.get());
    review.view()->setGeometry(host->rect());
    return host;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorvel");
    SkinFont::install();
    const QStringList arguments = QApplication::arguments();
    const QString which = arguments.value(1);
    const int shotIndex = arguments.indexOf("--screenshot");
    const QString screenshot = shotIndex > 0 ? arguments.value(shotIndex + 1) : QString();

    UserDefaults& defaults = UserDefaults::standard();
    TLReviewAppViewController review(defaults);
    std::unique_ptr<QWidget> reviewHost;
    std::unique_ptr<WindowController> controller;
    if (which == "welcome")
        controller = std::make_unique<TLWelcomeScreenWindowController>(defaults);
    else if (which == "preferences")
        controller = std::make_unique<PreferencesWindowController>(defaults);
    else if (which == "about")
        controller = std::make_unique<AboutWindowController>();
    else if (which == "acknowledgements")
        controller = std::make_unique<AcknowledgementsWindowController>();
    else if (which == "import")
        controller = std::make_unique<QKImportWindowController>();
    else if (which == "media")
        controller = std::make_unique<MediaBrowserPanelController>(
            *MediaLibraryController::sharedLibraryControllerWithMediaType(
                MediaLibraryController::kMediaTypeImage));
    else if (which == "review")
        reviewHost = reviewCover(review);
    else {
        std::fprintf(
            stderr,
            "usage: aux_windows welcome|preferences|about|acknowledgements|review|import|media "
            "[--screenshot FILE]\n");
        return 2;
    }
    QWidget* window = controller ? controller->window() : reviewHost.get();
    window->show();
    if (!screenshot.isEmpty())
        screenshotLater(window, screenshot);
    return QApplication::exec();
}
