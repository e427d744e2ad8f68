// Full screen on a real display with a window manager: the test runs itself again on a virtual
// display of its own (xvfb-run) with openbox managing it, asks for full screen as F11 does, and
// checks that the window covers the screen and then comes back to its frame.
#include "EraseWindowFixture.h"

#include "app/WindowFrameAutosave.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>

using namespace erasewindow;

namespace {

// Set in the environment of the run on the private display.
constexpr const char* kInside = "QUORVEL_FULL_SCREEN_ON_PRIVATE_DISPLAY";
// How long the inner run may take (a hang guard only).
constexpr int kRunMilliseconds = 120000;

class FullScreenOnScreen : public EraseWindowFixture {
protected:
    // Whether a window manager owns the display (it sets the root window's check property).
    static bool windowManagerRuns()
    {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"});
        return xprop.waitForFinished() && xprop.readAllStandardOutput().contains("window id");
    }
};

TEST_F(FullScreenOnScreen, TheWindowCoversTheScreenAndComesBack)
{
    if (!qEnvironmentVariableIsSet(kInside)) {
        for (const char* tool : {"xvfb-run", "openbox", "xprop"}) {
            if (QStandardPaths::findExecutable(tool).isEmpty())
                GTEST_SKIP() << "needs " << tool;
        }
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kInside, "1");
        environment.insert("QT_QPA_PLATFORM", "xcb");
        QProcess inside;
        inside.setProcessEnvironment(environment);
        inside.setProcessChannelMode(QProcess::ForwardedChannels);
        inside.start(
            QStringLiteral("xvfb-run"),
            {"-a", "-s", "-screen 0 1280x1024x24", QCoreApplication::applicationFilePath(),
             QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
        ASSERT_TRUE(inside.waitForFinished(kRunMilliseconds));
        EXPECT_EQ(inside.exitCode(), 0)
            << "the run on the private display failed (its output is above)";
        return;
    }

    QProcess windowManager;
    windowManager.start(QStringLiteral("openbox"), {});
    ASSERT_TRUE(waitFor([] { return windowManagerRuns(); }));

    openPhoto(canvastest::gradientPicture(60, 40));
    TLWindow* shown = window().tlWindow();
    shown->setGeometry(100, 100, 1000, 700);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    ASSERT_TRUE(waitFor([&] { return shown->geometry().size() == QSize(1000, 700); }));
    const QRect normal = shown->geometry();
    const QRect screen = shown->screen()->geometry();

    window().toggleFullScreen();
    EXPECT_TRUE(waitFor([&] { return shown->geometry() == screen && window().isFullScreen(); }))
        << shown->geometry().width() << " x " << shown->geometry().height();
    EXPECT_EQ(window().frameAutosave()->frameAutosaveName(),
              VanteloViewController::kFullScreenFrameAutosaveName);

    window().toggleFullScreen();
    EXPECT_TRUE(waitFor([&] { return shown->geometry() == normal && !window().isFullScreen(); }))
        << shown->geometry().x() << ", " << shown->geometry().y() << " "
        << shown->geometry().width() << " x " << shown->geometry().height();
    EXPECT_EQ(window().frameAutosave()->frameAutosaveName(),
              VanteloViewController::kFrameAutosaveName);

    windowManager.terminate();
    windowManager.waitForFinished();
}

} // namespace
