// Full screen on a real display with a window manager: the test runs itself again on a virtual
// display of its own (xvfb-run) with openbox managing it, asks for full screen as F11 does, and
// checks that the window covers the screen and then comes back to its frame.
#include "EraseWindowFixture.h"

#include "app/WindowFrameAutosave.h"
#include "support/PrivateDisplayRun.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>

using namespace erasewindow;

namespace {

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
    if (!testsupport::isPrivateDisplayRun()) {
        if (const QString tool = testsupport::missingProgram({"xvfb-run", "openbox", "xprop"});
            !tool.isEmpty())
            GTEST_SKIP() << "needs " << tool.toStdString();
        testsupport::runOnPrivateDisplay();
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
