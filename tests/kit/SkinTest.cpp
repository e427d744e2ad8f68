// The skin: named images, nine-part and three-part drawing, the background view's layers, and
// styled text measurement.
#include "KitTestSupport.h"

#include "kit/QKProgressBar.h"
#include "kit/QKView.h"
#include "kit/SkinDrawing.h"
#include "kit/SkinFont.h"
#include "kit/SkinImage.h"
#include "kit/StyledText.h"

#include <QFontDatabase>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using kittest::near;
using kittest::render;

namespace {
// Colours of the skin art the checks look for.
const QColor kDialogFill(0x2f, 0x2f, 0x2f);
// The fill colour of the progress pieces, looked for with a tolerance of 6 in the three-part and
// progress bar checks.
const QColor kOrange(0xf0, 0x89, 0x2b);
// The empty progress track, seen wherever no fill is drawn over it.
const QColor kTrack(0x18, 0x18, 0x18);
} // namespace

TEST(SkinImage, NamedImagesExistAndMissingOnesDrawNothing)
{
    for (const char* name :
         {"close", "dialog_left_top", "scroll_btn_center_vert", "spinner10", "adj_center_bottm"})
        EXPECT_TRUE(SkinImage::exists(name)) << name;
    EXPECT_EQ(SkinImage::named("close").size(), QSizeF(12, 12));
    // Two lookups of one name compare equal, which the background-image check at the end of the
    // view tests also relies on.
    EXPECT_EQ(SkinImage::named("close"), SkinImage::named("close"));

    const SkinImage missing = SkinImage::named("no_such_image");
    EXPECT_TRUE(missing.isNull());
    // A premultiplied canvas cleared to transparent: any alpha above 0 afterwards can only come
    // from the draw call.
    QImage canvas(10, 10, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    missing.draw(painter, QRectF(0, 0, 10, 10));
    // Painting is ended before pixels are read, so everything drawn has reached the canvas.
    painter.end();
    // Drawing a null image leaves the canvas untouched and does not fail.
    EXPECT_EQ(canvas.pixelColor(5, 5).alpha(), 0);
}

TEST(SkinImage, DrawsOnlyInsideItsTarget)
{
    // The edge pieces are cut from larger drawings; nothing may spill out of the target.
    QImage canvas(40, 40, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    // The target spans x 10 to 30 and y 10 to 22, so (5, 5) lies above and to the left of it, (35,
    // 30) below and to the right, and (20, 18) inside.
    SkinImage::named("dialog_center_top").draw(painter, QRectF(10, 10, 20, 12));
    painter.end();
    EXPECT_EQ(canvas.pixelColor(5, 5).alpha(), 0);
    EXPECT_EQ(canvas.pixelColor(35, 30).alpha(), 0);
    EXPECT_GT(canvas.pixelColor(20, 18).alpha(), 0);
}

TEST(SkinFont, OpenSansIsRegistered)
{
    // install() reports success, after which the family is listed in Qt's font database.
    EXPECT_TRUE(SkinFont::install());
    EXPECT_TRUE(QFontDatabase::families().contains("Open Sans"));
    // The size passed to font() is a pixel size, not a point size.
    EXPECT_EQ(SkinFont::font(13).pixelSize(), 13);
}

TEST(SkinDrawing, ThreePartKeepsCapsAndShrinksThemInShortRects)
{
    // threeParts only groups the left, centre and right names; allExist is false as soon as one of
    // them, like "nothing" below, has no image.
    const auto parts = SkinDrawing::threeParts("progress_left_fill", "progress_center_fill",
                                               "progress_right_fill");
    ASSERT_TRUE(SkinDrawing::allExist(parts));
    QImage canvas(100, 12, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    SkinDrawing::drawThreePart(painter, QRectF(0, 0, 100, 12), parts);
    painter.end();
    // At x 50 of a 100-wide rect the stretched centre piece is drawn, not a cap.
    EXPECT_TRUE(near(canvas.pixelColor(50, 8), kOrange, 6));
    EXPECT_FALSE(
        SkinDrawing::allExist(SkinDrawing::threeParts("button_left", "nothing", "button_right")));
}

TEST(QKView, MadeInCodeDrawsNoSkinUntilItsTypeIsSet)
{
    QKView view;
    view.resize(60, 60);
    // A type of -1 means no skin, so the view draws nothing and its centre stays fully
    // transparent.
    EXPECT_EQ(view.type(), -1);
    EXPECT_EQ(render(view).pixelColor(30, 30).alpha(), 0);
    view.setType(2);
    // Type 2 draws the skin whose fill is the dialog colour.
    EXPECT_TRUE(near(render(view).pixelColor(30, 30), kDialogFill));
}

TEST(QKView, SettingTheSameTypeDoesNotRedraw)
{
    QKView view;
    view.resize(40, 40);
    view.setType(1);
    view.show();
    // Waiting for exposure and then handling pending events lets the first paint happen before
    // counting starts; otherwise it would be counted as a redraw.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    int paints = 0;
    // Counts paint events on the view and returns false, so the view still gets and handles every
    // event.
    struct PaintCounter : QObject {
        int* paints;
        explicit PaintCounter(int* p) : paints(p) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++*paints;
            return false;
        }
    } counter(&paints);
    view.installEventFilter(&counter);
    // Setting the type it already has must not schedule a paint, so none arrives after the events
    // are handled.
    view.setType(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(paints, 0);
    view.setType(3);
    // A different type schedules a repaint, which arrives later, so the check is polled.
    QTRY_VERIFY(paints > 0);
}

TEST(QKView, TheColourIsDrawnLastOverImageAndPattern)
{
    QKView view;
    view.resize(30, 30);
    view.setBackgroundImageName("mini_on");
    view.setPatternImageName("scroll_back");
    // With only the image and pattern the centre is not pure red; once a colour is set it is
    // exactly red, so the colour lies above both.
    EXPECT_NE(render(view).pixelColor(15, 15), QColor(Qt::red));
    view.setBackgroundColor(Qt::red);
    EXPECT_EQ(render(view).pixelColor(15, 15), QColor(Qt::red));
    // A skin is drawn over the colour, covering the whole view.
    view.setType(2);
    EXPECT_TRUE(near(render(view).pixelColor(15, 15), kDialogFill));
}

TEST(QKView, LoadsTheNamedBackgroundImageOnFirstDrawing)
{
    QKView view;
    view.resize(12, 12);
    view.setBackgroundImageName("close_on");
    // Setting only the name does not load anything; the image stays null until the view is first
    // drawn.
    EXPECT_TRUE(view.backgroundImage().isNull());
    render(view);
    EXPECT_EQ(view.backgroundImage(), SkinImage::named("close_on"));
}

TEST(QKProgressBar, FillWidthFollowsTheValueWithAMinimumOf23)
{
    struct Case {
        double value;
        double expected;
    };
    // Traced over a 0 to 100 range in 200 points: 50 gives 100; 0.01 gives 0.02 and 5 gives 10,
    // both raised to the 23 minimum; 0 and -5 give 0; 140 is held at 200; 99.9 is expected at the
    // full 200 as well.
    const Case cases[] = {{0, 0},    {-5, 0},    {0.01, 23}, {5, 23},
                          {50, 100}, {100, 200}, {140, 200}, {99.9, 200}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(QKProgressBar::fillWidth(c.value, 0, 100, 200), c.expected) << c.value;
    // With minimum equal to maximum there is no range to divide: a value at it gives 0 and a value
    // above it the full width.
    EXPECT_DOUBLE_EQ(QKProgressBar::fillWidth(5, 5, 5, 200), 0);
    EXPECT_DOUBLE_EQ(QKProgressBar::fillWidth(6, 5, 5, 200), 200);
}

TEST(QKProgressBar, DrawsTheTrackAloneAtTheMinimumAndTheFillAboveIt)
{
    QKProgressBar bar;
    bar.resize(200, 12);
    // A new bar is at its minimum, so only the track shows in the middle.
    EXPECT_TRUE(near(render(bar).pixelColor(100, 6), kTrack, 4));
    bar.setDoubleValue(60);
    // With the value at 60, x 100 lies in the fill and x 150 beyond it, on the bare track.
    EXPECT_TRUE(near(render(bar).pixelColor(100, 6), kOrange, 6));
    EXPECT_TRUE(near(render(bar).pixelColor(150, 6), kTrack, 4));
}

TEST(StyledText, MeasuresLinesAndIgnoresATrailingLineBreak)
{
    StyledText text;
    text.font = SkinFont::font(13);
    text.text = "One line";
    // kUnlimited for both bounds gives the text's natural size on one line.
    const QSizeF one = text.sizeForWidth(StyledText::kUnlimited, StyledText::kUnlimited);
    EXPECT_GT(one.width(), 10);
    EXPECT_GT(one.height(), 10);
    text.text = "One line\n";
    // A trailing line break adds no empty line: the height stays exactly that of one line.
    EXPECT_DOUBLE_EQ(text.heightForWidth(500), one.height());
    text.text = "One line\nTwo";
    // A second line more than doubles nothing but must add over half a line of height.
    EXPECT_GT(text.heightForWidth(500), one.height() * 1.5);
    text.text.clear();
    // Empty text measures 0 by 0 whatever the bounds.
    EXPECT_EQ(text.sizeForWidth(100, 100), QSizeF(0, 0));
}

TEST(StyledText, MaximumLineHeightCapsEachLine)
{
    StyledText text;
    text.font = SkinFont::font(13);
    text.text = "A\nB\nC";
    text.maximumLineHeight = 13;
    text.lineSpacing = 0.1;
    // Each of the three lines is capped at 13, and the two gaps between them add 0.1 each: 39 +
    // 0.2 = 39.2.
    EXPECT_NEAR(text.heightForWidth(200), 3 * 13 + 2 * 0.1, 1e-9);
    // Lines that do not fit the height are not counted.
    EXPECT_NEAR(text.sizeForWidth(200, 30).height(), 26.1, 1e-9);
}
