// The canvas's cursors: the choice by tool, mode and keys, the brush rings, the canvas-drawn ring
// of large brushes and the palette's brush preview.
#include "InteractionFixture.h"

#include "canvas/BrushRingOverlay.h"
#include "kit/services/PasteboardReader.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QPixmap>

using namespace canvastest;

namespace {

using Kind = CanvasCursors::Kind;
using Situation = CanvasCursors::Situation;

// A pixel of a ring at a y-up point.
QColor ringPixel(const QImage& ring, int x, int y)
{
    // Turns a y-up point into a QImage row: in a ring of height 21, y = 13 reads row 21 - 1 - 13 =
    // 7.
    return ring.pixelColor(x, ring.height() - 1 - y);
}

// An owner that takes pictures dropped on the canvas.
class ReadingOwner : public ForwardingOwner, public PasteboardReader {
public:
    // read gathers the first URL of each drop that is read; canReadDataFromPasteboard accepts only
    // data with URLs, so a drop of plain text is refused.
    QStringList read;
    bool canReadDataFromPasteboard(const QMimeData& data) const override { return data.hasUrls(); }
    void readDataFromPasteboard(const QMimeData& data) override
    {
        read << data.urls().first().toString();
    }
};

// enter sends an enter event at (10, 10) so the canvas sees the pointer inside it; key sends key
// events to the superview and not to the canvas.
class CanvasCursorsTest : public InteractionFixture {
protected:
    void enter()
    {
        QEnterEvent event(QPointF(10, 10), QPointF(10, 10), canvas->mapToGlobal(QPointF(10, 10)));
        QApplication::sendEvent(canvas, &event);
    }
    void key(QEvent::Type type, Qt::Key k, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent event(type, k, modifiers);
        QApplication::sendEvent(superview.get(), &event);
    }
};

} // namespace

// Each row's Situation sets only the named fields and leaves the rest at their defaults, and the
// rows are checked against kindFor. As the table shows, disabled beats the hand tool, panOpen
// turns the open hand into the closed one, the Adjust mode turns the lasso into an arrow, and
// crossForClone in the clone mode beats the lasso.
TEST(CanvasCursorsChoice, FirstMatchingRuleWins)
{
    struct Case {
        Situation situation;
        Kind kind;
    };
    const int adjust = CIZuradEriraView::Adjust;
    const int clone = CIZuradEriraView::CloneStamp;
    const Case cases[] = {
        {{}, Kind::Brush},
        {{.disabled = true, .handTool = true}, Kind::Arrow},
        {{.handTool = true, .mode = adjust}, Kind::OpenHand},
        {{.handTool = true, .panOpen = true}, Kind::ClosedHand},
        {{.mode = adjust, .lassoTool = true}, Kind::Arrow},
        {{.mode = clone, .crossForClone = true, .lassoTool = true}, Kind::Crosshair},
        {{.lassoTool = true}, Kind::Lasso},
        {{.lassoTool = true, .polygonal = true}, Kind::PolygonalLasso},
        {{.mode = clone}, Kind::Brush},
    };
    int row = 0;
    for (const Case& c : cases)
        EXPECT_EQ(CanvasCursors::kindFor(c.situation), c.kind) << "row " << row++;
}

TEST(CanvasCursorsRing, PlusAboveTwentyPointsAndMinusForTheEraser)
{
    // The top of the plus's vertical bar, (m, m + 3), is white only with a plus.
    const auto barTop = [](int diameter, bool eraser) {
        const QImage ring = CanvasCursors::brushRing(diameter, 0, eraser, 0, false);
        const int m = diameter / 2;
        return ringPixel(ring, m, m + 3).alpha();
    };
    EXPECT_LT(barTop(20, false), 60);  // only the faint fill
    EXPECT_GT(barTop(21, false), 150); // the plus
    EXPECT_LT(barTop(21, true), 60);   // the minus has no vertical bar
    // The minus's bar is there in both states.
    const QImage eraser = CanvasCursors::brushRing(21, 0, true, 0, false);
    // (7, 10) lies on the centre row (m = 10) left of the centre, on the minus's horizontal bar.
    EXPECT_GT(ringPixel(eraser, 7, 10).alpha(), 150);
}

TEST(CanvasCursorsRing, SoftBrushShowsItsCoreOutsideTheEraseMode)
{
    // D = 40, softness 100: I = 20, a yellow circle in (11, 11, 18, 18).
    const QImage retouch =
        CanvasCursors::brushRing(40, 100, false, CIZuradEriraView::Retouch, false);
    // The core circle lies in (11, 11, 18, 18), so its top edge is at y = 11 and its middle at x =
    // 11 + 18 / 2 = 20.
    const QColor core = ringPixel(retouch, 20, 11);
    EXPECT_GT(core.red(), 100);
    EXPECT_GT(core.green(), 100);
    // Yellow here means red and green both above 100 and blue under half of the red.
    EXPECT_LT(core.blue(), core.red() / 2);
    const QImage erase =
        CanvasCursors::brushRing(40, 100, false, CIZuradEriraView::MarkForErase, false);
    // In MarkForErase the same point is faint, because the core is not drawn there.
    EXPECT_LT(ringPixel(erase, 20, 11).alpha(), 60);
    // While painting the rings are opaque.
    const QImage drawing =
        CanvasCursors::brushRing(40, 100, false, CIZuradEriraView::Retouch, true);
    // The drawing flag makes the same pixel more opaque.
    EXPECT_GT(ringPixel(drawing, 20, 11).alpha(), ringPixel(retouch, 20, 11).alpha());
}

TEST_F(CanvasCursorsTest, BrushCursorFollowsTheSizeWithAFloorWhilePainting)
{
    makeCanvas(gradientPicture(300, 200));
    canvas->setBrushSize(5);
    // The brush cursor follows the size exactly, while the drawing cursor is floored at 8: a
    // diameter of 0 gives 8×8 and a diameter of 30 stays 30×30.
    EXPECT_EQ(canvas->cursors().currentBrushCursor().pixmap().size(), QSize(5, 5));
    EXPECT_EQ(canvas->cursors().additionalDrawingCursorWithDiametr(0).pixmap().size(), QSize(8, 8));
    EXPECT_EQ(canvas->cursors().additionalDrawingCursorWithDiametr(30).pixmap().size(),
              QSize(30, 30));
    canvas->setBrushSize(40);
    EXPECT_EQ(canvas->cursors().shownKind(), Kind::Brush);
    EXPECT_EQ(canvas->cursor().pixmap().size(), QSize(40, 40));
}

// A press switches the shown kind to DrawingBrush, and the release returns it to Brush.
TEST_F(CanvasCursorsTest, PaintingShowsTheOpaqueRingAndTheReleaseTheCanvasRing)
{
    makeCanvas(gradientPicture(300, 200));
    press({100, 100});
    EXPECT_EQ(canvas->cursors().shownKind(), Kind::DrawingBrush);
    release({100, 100});
    EXPECT_EQ(canvas->cursors().shownKind(), Kind::Brush);
}

TEST_F(CanvasCursorsTest, AltInTheCloneModeShowsTheCrosshair)
{
    makeCanvas(gradientPicture(300, 200));
    canvas->setMode(CIZuradEriraView::CloneStamp);
    enter();
    EXPECT_EQ(canvas->cursors().shownKind(), Kind::Brush);
    // The key goes to the superview, yet the canvas cursor changes to Qt::CrossCursor.
    key(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
    EXPECT_EQ(canvas->cursors().shownKind(), Kind::Crosshair);
    EXPECT_EQ(canvas->cursor().shape(), Qt::CrossCursor);
    key(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(canvas->cursors().shownKind(), Kind::Brush);
    // In the erase mode Alt changes nothing.
    canvas->setMode(CIZuradEriraView::MarkForErase);
    key(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
    EXPECT_EQ(canvas->cursors().shownKind(), Kind::Brush);
}

TEST_F(CanvasCursorsTest, ToolsAndStatesPickTheirCursors)
{
    makeCanvas(gradientPicture(300, 200));
    // The open hand shows straight after setMoveImage, while the lasso and mode changes are
    // followed by an explicit validateCursor before their checks.
    canvas->setMoveImage(true);
    EXPECT_EQ(canvas->cursor().shape(), Qt::OpenHandCursor);
    canvas->setMoveImage(false);
    canvas->lasso().setLassoTool(true);
    canvas->cursors().validateCursor();
    EXPECT_EQ(canvas->cursors().shownKind(), Kind::Lasso);
    EXPECT_EQ(canvas->cursor().shape(), Qt::BitmapCursor); // the skin's lasso
    canvas->lasso().setLassoTool(false);
    canvas->setMode(CIZuradEriraView::Adjust);
    canvas->cursors().validateCursor();
    EXPECT_EQ(canvas->cursor().shape(), Qt::ArrowCursor);
    canvas->setMode(CIZuradEriraView::MarkForErase);
    // A disabled canvas shows the arrow even in MarkForErase; enabling it again brings back the
    // brush.
    canvas->setEnabled(false);
    EXPECT_EQ(canvas->cursor().shape(), Qt::ArrowCursor);
    canvas->setEnabled(true);
    EXPECT_EQ(canvas->cursors().shownKind(), Kind::Brush);
}

// At size 200 the system cursor is blank and a BrushRingOverlay child shows a 200×200 ring whose
// centre follows the hover. At size 60 the overlay is hidden again and the ring is back in the
// cursor pixmap.
TEST_F(CanvasCursorsTest, LargeBrushRingsAreDrawnByTheCanvas)
{
    makeCanvas(gradientPicture(400, 300));
    enter();
    canvas->setBrushSize(200);
    EXPECT_EQ(canvas->cursor().shape(), Qt::BlankCursor);
    auto* overlay = canvas->findChild<BrushRingOverlay*>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->isHidden());
    EXPECT_EQ(overlay->ring().size(), QSize(200, 200));
    hover({120, 80});
    EXPECT_EQ(overlay->centre(), (geo::Point{120, 80}));
    canvas->setBrushSize(60);
    EXPECT_TRUE(overlay->isHidden());
    EXPECT_EQ(canvas->cursor().pixmap().size(), QSize(60, 60));
}

TEST_F(CanvasCursorsTest, PreviewIsTheDabOnBlack)
{
    makeCanvas(gradientPicture(300, 200));
    // Softness 0, opacity 0.5: a hard disc of strength 0.25 and diameter 40.
    const QImage preview = canvas->cursors().previewImageWithSize(QSize(64, 64), 40, 0, 0.5);
    ASSERT_EQ(preview.size(), QSize(64, 64));
    // 0.25 × 255 ≈ 64 at the centre; (32, 14) is 18 from the centre, inside the radius of 20, so
    // it is also 64, while (32, 8) is 24 away, outside the disc, so it is 0. The corner's full
    // alpha shows the black background is opaque.
    EXPECT_NEAR(qRed(preview.pixel(32, 32)), 64, 2);
    EXPECT_NEAR(qRed(preview.pixel(32, 14)), 64, 2);
    EXPECT_EQ(qRed(preview.pixel(32, 8)), 0);
    EXPECT_EQ(qAlpha(preview.pixel(2, 2)), 255);
}

TEST_F(CanvasCursorsTest, DropsOfReadableDataGoToTheOwner)
{
    makeCanvas(gradientPicture(300, 200));
    ReadingOwner reader;
    canvas->setOwner(&reader);
    canvas->setAcceptDrops(true); // the owner registers the canvas for its dragged types
    QMimeData picture;
    picture.setUrls({QUrl::fromLocalFile("/tmp/photo.png")});
    QMimeData text;
    text.setText("words");
    // Counts as accepted only when the event is accepted with CopyAction as its drop action.
    const auto enter = [&](const QMimeData& data) {
        QDragEnterEvent event(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, &data,
                              Qt::LeftButton, {});
        QApplication::sendEvent(canvas, &event);
        return event.isAccepted() && event.dropAction() == Qt::CopyAction;
    };
    EXPECT_TRUE(enter(picture));
    EXPECT_FALSE(enter(text));
    // A refused drop reaches no reader, and performDragOperation answers false.
    EXPECT_FALSE(canvas->cursors().performDragOperation(text));
    EXPECT_TRUE(reader.read.isEmpty());
    EXPECT_TRUE(canvas->cursors().performDragOperation(picture));
    EXPECT_EQ(reader.read, QStringList{"file:///tmp/photo.png"});
    // An owner that cannot read pasteboards takes nothing.
    canvas->setOwner(&owner);
    // With the fixture's owner, which is not a PasteboardReader, even a file URL is refused.
    EXPECT_FALSE(enter(picture));
    canvas->setOwner(nullptr);
}
