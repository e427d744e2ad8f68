// The sharing pane in its in-window dialog over a dark window of the main window's size, opened
// for a sharing type (1 Facebook, 2 Twitter, 3 Tumblr, 4 Flickr, 5 Mail) with the program's
// registered panels and a painted 3000 x 2000 photo:
//   sharing_pane [TYPE] [--screenshot FILE]
// --screenshot grabs the window after it has settled and quits.
#include "kit/SkinFont.h"
#include "sharing/SharingDialog.h"
#include "sharing/SharingPanels.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QTimer>
#include <QWidget>

namespace {

Picture paintedPhoto()
{
    QImage image(3000, 2000, QImage::Format_RGBA8888);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, image.height());
    sky.setColorAt(0, QColor(120, 170, 220));
    sky.setColorAt(1, QColor(60, 90, 40));
    painter.fillRect(image.rect(), sky);
    return Picture::fromQImage(image);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorvel");
    SkinFont::install();
    registerSharingPanels();
    const QStringList arguments = QApplication::arguments();
    const int type = arguments.value(1).toInt() > 0 ? arguments.value(1).toInt() : 5;
    const int shotIndex = arguments.indexOf("--screenshot");
    const QString screenshot = shotIndex > 0 ? arguments.value(shotIndex + 1) : QString();

    QWidget window;
    window.resize(1200, 780);
    QPalette dark = window.palette();
    dark.setColor(QPalette::Window, QColor(0x1e, 0x1e, 0x1e));
    window.setPalette(dark);
    window.setAutoFillBackground(true);
    window.show();
    SharingDialog sharing(type, paintedPhoto(), nullptr, nullptr, &window);
    if (!screenshot.isEmpty())
        QTimer::singleShot(1000, &window,
                           [&] { QApplication::exit(window.grab().save(screenshot) ? 0 : 1); });
    return app.exec();
}
