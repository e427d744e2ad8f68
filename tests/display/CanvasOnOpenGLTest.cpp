// The painting canvas on the OpenGL surface of a real display server: it builds its mask when
// laid out and shows its picture through GL.
#include "canvas/CIZuradEriraView.h"
#include "platform/ci/Accumulator.h"
#include "platform/image/Picture.h"

#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Needs a real display: choose X11 before the test main makes the application object.
const bool choseDisplayPlatform = [] {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

} // namespace

TEST(CanvasOnOpenGL, ShowsItsPictureAndBuildsItsMask)
{
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "needs a display server (run under xvfb-run)";
    QImage red(80, 60, QImage::Format_RGBA8888);
    red.fill(Qt::red);
    CIZuradEriraView canvas(QRect(0, 0, 80, 60), Picture::fromQImage(red, 8), nullptr,
                            CIZuradEriraView::Surface::OpenGL);
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    // The mask's accumulator comes with the surface's first layout.
    QTRY_VERIFY(canvas.imageAccumulator() != nullptr);
    EXPECT_FALSE(canvas.displayedImage().isNull());
    EXPECT_TRUE(canvas.isMaskCleared());
    const QImage shown = canvas.grab().toImage();
    EXPECT_EQ(shown.pixelColor(40, 30).rgb(), qRgb(255, 0, 0));
    canvas.waitForBackgroundWork();
}
