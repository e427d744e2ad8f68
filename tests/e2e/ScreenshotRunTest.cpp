// The real program started as a user would, on a virtual display and a session bus of its own,
// with a fresh home: `quorvel --screenshot out.png photo.jpg` must show the photo, upright, on
// the painting canvas beside the palette column.
#include "platform/image/ImageDestination.h"
#include "platform/image/ImageProperties.h"
#include "platform/image/UniformType.h"
#include "support/TestData.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Needs a real display: choose X11 before the test main makes the application object.
const bool choseDisplayPlatform = [] {
    if (qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

// How long the program may take to start, open the photo and leave its screenshot.
constexpr int kRunMilliseconds = 120000;
// The palette column at the window's right edge; the canvas is left of it.
constexpr int kPaletteColumnWidth = 263;

// A photo stored on its side: red above blue, with EXIF orientation 6 (turn right to view).
QString sidewaysPhoto(const QString& path)
{
    QImage stored(900, 600, QImage::Format_RGBA8888);
    stored.fill(Qt::blue);
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 900; ++x)
            stored.setPixelColor(x, y, Qt::red);
    }
    ImageDestination destination(path, UniformType::jpeg);
    destination.addImage(Picture::fromQImage(stored, 8), {{ImageProperties::orientationKey, 6}});
    EXPECT_TRUE(destination.finalize()) << destination.errorString().toStdString();
    return path;
}

QProcessEnvironment freshHome(const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home);
    environment.insert("XDG_CONFIG_HOME", home + "/config");
    environment.insert("XDG_DATA_HOME", home + "/data");
    environment.insert("XDG_CACHE_HOME", home + "/cache");
    const QString runtime = home + "/runtime";
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment.insert("XDG_RUNTIME_DIR", runtime);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    return environment;
}

// The mean column of the pixels of one colour in the canvas area, and how many there are.
struct ColourSpread {
    long count = 0;
    double meanX = 0;
};

ColourSpread spreadOf(const QImage& shot, bool (*matches)(QColor))
{
    ColourSpread spread;
    double sumX = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width() - kPaletteColumnWidth; ++x) {
            if (matches(shot.pixelColor(x, y))) {
                ++spread.count;
                sumX += x;
            }
        }
    }
    spread.meanX = spread.count > 0 ? sumX / spread.count : 0;
    return spread;
}

bool isRed(QColor c)
{
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

bool isBlue(QColor c)
{
    return c.blue() > 200 && c.red() < 60 && c.green() < 60;
}

TEST(ScreenshotRun, ShowsTheLaunchPhotoUprightOnTheCanvas)
{
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "needs a display server (run under xvfb-run)";
    const QString busRunner = QStandardPaths::findExecutable("dbus-run-session");
    if (busRunner.isEmpty())
        GTEST_SKIP() << "needs dbus-run-session";
    testsupport::ScratchDir scratch;
    const QString folder = QString::fromStdString(scratch.path().string());
    const QString photo = sidewaysPhoto(folder + "/sideways.jpg");
    const QString shotPath = folder + "/shot.png";

    QProcess program;
    program.setProcessEnvironment(freshHome(folder + "/home"));
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(busRunner, {"--", QUORVEL_PROGRAM, "--screenshot", shotPath, photo});
    ASSERT_TRUE(program.waitForFinished(kRunMilliseconds));
    ASSERT_EQ(program.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(program.exitCode(), 0);

    const QImage shot(shotPath);
    ASSERT_FALSE(shot.isNull());
    const ColourSpread red = spreadOf(shot, isRed);
    const ColourSpread blue = spreadOf(shot, isBlue);
    // The photo fills a good part of the canvas area: 600 x 900 upright, fitted into its height.
    EXPECT_GT(red.count, 40000);
    EXPECT_GT(blue.count, 40000);
    // Upright: the stored top (red) is on the right, the stored bottom (blue) on the left.
    EXPECT_GT(red.meanX, blue.meanX + 100);
}

} // namespace
