// The help and photo-details windows without the main window.
//   help_windows --quick-help [TAB]       the quick-help overlay of a palette tab (0-3) over a
//                                         stand-in window with a 263-point palette column
//   help_windows --exif FILE              the EXIF panel of a photo
//   help_windows --movie FILE             the help-movie window playing a movie file
//   help_windows --erase-tips             the erase-tips window
//   help_windows ... --screenshot FILE    grabs the window once it has settled, then quits
#include "export/HelpViewController.h"
#include "export/TLEraseHelpWindowController.h"
#include "export/TLExifViewController.h"
#include "export/TLVideoHelpWindowController.h"
#include "kit/QKView.h"
#include "kit/ServiceUtils.h"
#include "kit/SkinFont.h"
#include "platform/foundation/Bundle.h"
#include "platform/image/ImageSource.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

QString argumentAfter(const QStringList& arguments, const QString& option)
{
    const qsizetype index = arguments.indexOf(option);
    return index > 0 && index + 1 < arguments.size() ? arguments[index + 1] : QString();
}

// A window the size of the overlay's design, dark, with the palette's column at the right.
std::unique_ptr<QWidget> standInWindow()
{
    auto window = std::make_unique<QKView>();
    window->setBackgroundColor(QColor(0x3a, 0x3a, 0x3a));
    window->resize(int(HelpViewController::kDesignSize.width),
                   int(HelpViewController::kDesignSize.height));
    auto* palette = new QKView(window.get());
    palette->setType(5);
    palette->setGeometry(window->width() - 263, 0, 263, window->height());
    return window;
}

void grabLater(QWidget* window, const QString& path)
{
    QTimer::singleShot(500, window, [window, path] {
        window->grab().save(path);
        QApplication::quit();
    });
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorvel");
    SkinFont::install();
    const QStringList arguments = QApplication::arguments();
    const QString screenshot = argumentAfter(arguments, "--screenshot");

    std::unique_ptr<QWidget> window;
    std::unique_ptr<QObject> controller;
    if (arguments.contains("--movie")) {
        const QFileInfo movie(argumentAfter(arguments, "--movie"));
        auto player = std::make_unique<TLVideoHelpWindowController>();
        player->setVideoFolders({movie.absolutePath()});
        player->showWindow();
        player->setVideoName(movie.fileName());
        player->playVideo();
        if (!screenshot.isEmpty())
            grabLater(player->window(), screenshot);
        controller = std::move(player);
    } else if (arguments.contains("--erase-tips")) {
        auto tips = std::make_unique<TLEraseHelpWindowController>();
        tips->showWindow();
        if (!screenshot.isEmpty())
            grabLater(tips->window(), screenshot);
        controller = std::move(tips);
    } else if (arguments.contains("--exif")) {
        const ImageSource source(argumentAfter(arguments, "--exif"));
        if (!source.isValid()) {
            std::fprintf(stderr, "%s\n", qPrintable(source.errorString()));
            return 1;
        }
        auto exif = std::make_unique<TLExifViewController>(source.properties());
        exif->showEXIFInfo();
        if (!screenshot.isEmpty())
            grabLater(exif->exifPanel(), screenshot);
        controller = std::move(exif);
    } else {
        const unsigned tab = argumentAfter(arguments, "--quick-help").toUInt();
        window = standInWindow();
        auto help = std::make_unique<HelpViewController>(
            geo::Rect{},
            ServiceUtils::helpArrayAt(Bundle::dataForResource("HelpList", "json"), tab));
        help->showInView(window.get());
        window->show();
        if (!screenshot.isEmpty())
            grabLater(window.get(), screenshot);
        controller = std::move(help);
    }
    return app.exec();
}
