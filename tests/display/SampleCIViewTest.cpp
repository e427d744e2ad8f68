// The OpenGL surface on a real display server: it draws its picture through GL, redraws a dirty
// part with a new picture, and tells the bounds it set its matrices for.
#include "platform/ci/SampleCIView.h"
#include "platform/image/Picture.h"

#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// This program needs a real display: pick X11 when a display server is there, before the test
// main makes the application object (it would otherwise choose the offscreen platform, where
// OpenGL widgets cannot render).
const bool choseDisplayPlatform = [] {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

class BoundsProbe : public SampleCIView {
public:
    std::vector<geo::Rect> boundsSeen;
    void viewBoundsDidChange(const geo::Rect& bounds) override { boundsSeen.push_back(bounds); }
};

// width x height, left half `left`, right half `right` (opaque 8-bit colours).
ci::Image halves(int width, int height, QRgb left, QRgb right)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, x < width / 2 ? left : right);
    return ci::Image::fromPicture(Picture::fromQImage(image, 8));
}

} // namespace

TEST(SampleCIView, DrawsThroughOpenGL)
{
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "needs a display server (run under xvfb-run)";
    BoundsProbe view;
    view.resize(64, 48);
    view.setImage(halves(128, 96, qRgb(255, 0, 0), qRgb(0, 0, 255)));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    if (!view.isValid())
        GTEST_SKIP() << "no OpenGL context on this display";
    QImage frame = view.grabFramebuffer();
    EXPECT_EQ(frame.pixelColor(10, 24).rgb(), qRgb(255, 0, 0));
    EXPECT_EQ(frame.pixelColor(54, 24).rgb(), qRgb(0, 0, 255));
    ASSERT_FALSE(view.boundsSeen.empty());
    EXPECT_EQ(view.boundsSeen.front(), geo::Rect(0, 0, 64, 48));
    EXPECT_FLOAT_EQ(view.projection().map(QPointF(64, 48)).x(), 1.0f);

    // A new picture redrawn in its dirty part only (bottom-left quarter, y-up).
    view.setImage(halves(128, 96, qRgb(0, 255, 0), qRgb(0, 255, 0)), {0, 0, 32, 24});
    frame = view.grabFramebuffer();
    EXPECT_EQ(frame.pixelColor(10, 40).rgb(), qRgb(0, 255, 0)); // bottom left: redrawn
    EXPECT_EQ(frame.pixelColor(10, 8).rgb(), qRgb(255, 0, 0));  // top left: kept
}
