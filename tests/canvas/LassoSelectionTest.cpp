// The lasso driven by synthetic events: free-hand and polygonal outlines filled into the mask,
// the rubber band snapping to the start point, double clicks, cancelling by key, scroll, menus
// and the window-wide cursor, finishing when the application goes inactive, empty outlines, the
// eraser lasso, the lasso view and a lasso on a real photo.
#include "InteractionFixture.h"

#include "canvas/TLLassoView.h"
#include "platform/foundation/NotificationCenter.h"

#include <QGuiApplication>
#include <QLineEdit>

using namespace canvastest;

namespace {

class LassoSelectionTest : public InteractionFixture {
protected:
    // The mode is chosen before the tool is switched on.
    void lassoTool(bool polygonal)
    {
        canvas->lasso().setPoligonalLasso(polygonal);
        canvas->lasso().setLassoTool(true);
    }
    // Clicks the polygon's corners, moving the pointer to each first as the user does.
    void corners(const std::vector<QPointF>& points)
    {
        for (const QPointF& p : points) {
            hover(p);
            click(p);
        }
    }
    // After press and release, Qt sends a double click event and then a second release, and this
    // sequence follows that order.
    void doubleClick(QPointF p)
    {
        hover(p);
        click(p);
        QTest::mouseDClick(canvas, Qt::LeftButton, {}, qt(p));
        release(p);
    }
    const LassoOutline& path() const { return canvas->lasso().lassoView()->lassoBezierPath(); }
    // The last vertex is the rubber band's end, which follows the pointer.
    geo::Point lastVertex() const { return path().elementAt(path().elementCount() - 1).point; }
    // The square spans 50 to 150. Two probes lie inside it and two lie outside.
    void expectSquareMarked(int inside = 255, int outside = 0)
    {
        EXPECT_EQ(maskAt(100, 100), inside);
        EXPECT_EQ(maskAt(60, 140), inside);
        EXPECT_EQ(maskAt(20, 100), outside);
        EXPECT_EQ(maskAt(100, 180), outside);
    }
    // A finished lasso removes its monitors and the window-wide cursor and enables the canvas
    // again.
    void expectClosedAndUnwatched()
    {
        EXPECT_FALSE(canvas->lasso().isOpen());
        EXPECT_FALSE(canvas->lasso().areMonitorsInstalled());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(canvas->isEnabled());
    }
};

} // namespace

// The press gives a moveTo and each drag a lineTo, so there are four elements. The release fills
// the outline as one undo action, which undo takes back entirely.
TEST_F(LassoSelectionTest, FreeHandOutlineMarksWhatItEnclosesInOneStep)
{
    makeCanvas(gradientPicture(300, 200));
    lassoTool(false);
    const int before = undo.undoCount();
    press({50, 50});
    ASSERT_TRUE(canvas->lasso().isOpen());
    for (const QPointF p : {QPointF(150, 50), QPointF(150, 150), QPointF(50, 150)})
        drag(p);
    EXPECT_EQ(path().elementCount(), 4);
    release({50, 150});
    expectSquareMarked();
    EXPECT_EQ(undo.undoCount(), before + 1);
    expectClosedAndUnwatched();
    undo.undo();
    EXPECT_TRUE(canvas->isMaskCleared());
}

// The first click opens the polygon, installs the monitors and the window cursor, and posts true.
// Closing it posts false.
TEST_F(LassoSelectionTest, PolygonOpensAtTheFirstReleaseAndClosesAtItsStartPoint)
{
    makeCanvas(gradientPicture(300, 200));
    lassoTool(true);
    QVariantList states;
    auto token = NotificationCenter::defaultCenter().addObserver(
        "changePoligonalLassoState", nullptr,
        [&](const Notification& n) { states << n.userInfo.value("object"); });
    corners({{50, 50}});
    ASSERT_TRUE(canvas->lasso().isOpen());
    EXPECT_TRUE(canvas->lasso().areMonitorsInstalled());
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr); // the lasso cursor over the whole window
    EXPECT_EQ(states, QVariantList{true});
    corners({{150, 50}, {150, 150}, {50, 150}});

    // Near the start point the rubber band snaps to it and the marker shows.
    hover({54, 46});
    EXPECT_TRUE(canvas->lasso().lassoView()->showStartPoint());
    EXPECT_EQ(lastVertex(), (geo::Point{50, 50}));
    hover({70, 70});
    EXPECT_FALSE(canvas->lasso().lassoView()->showStartPoint());
    EXPECT_EQ(lastVertex(), (geo::Point{70, 70}));

    // The click lands where the band has snapped, which closes the polygon and fills the square.
    hover({54, 46});
    click({54, 46});
    expectSquareMarked();
    expectClosedAndUnwatched();
    EXPECT_EQ(states, (QVariantList{true, false}));
}

// The double click adds (50, 150) as the fourth corner and closes the polygon.
TEST_F(LassoSelectionTest, DoubleClickEndsThePolygonWithACornerThere)
{
    makeCanvas(gradientPicture(300, 200));
    lassoTool(true);
    corners({{50, 50}, {150, 50}, {150, 150}});
    doubleClick({50, 150});
    expectSquareMarked();
    expectClosedAndUnwatched();
}

// The key is taken while the polygon is open, so the field stays empty and nothing is added to
// undo. After the cancel, a polygon closed by clicking its start corner works, and the field
// receives keys again.
TEST_F(LassoSelectionTest, AKeyCancelsThePolygonAndReachesNoView)
{
    makeCanvas(gradientPicture(300, 200));
    auto* field = new QLineEdit(superview.get());
    lassoTool(true);
    corners({{50, 50}, {150, 50}, {150, 150}});
    const int before = undo.undoCount();
    QTest::keyClick(field, Qt::Key_A);
    EXPECT_TRUE(field->text().isEmpty());
    expectClosedAndUnwatched();
    EXPECT_TRUE(canvas->isMaskCleared());
    EXPECT_EQ(undo.undoCount(), before);
    // The next polygon opens normally, and keys reach views again.
    corners({{50, 50}, {150, 50}, {150, 150}, {50, 150}, {50, 50}});
    expectSquareMarked();
    QTest::keyClick(field, Qt::Key_A);
    EXPECT_EQ(field->text(), "a");
}

// The wheel cancels the polygon without zooming. The posted menu notification cancels the next
// polygon.
TEST_F(LassoSelectionTest, ScrollOrAMenuCancelsThePolygon)
{
    makeCanvas(gradientPicture(300, 200));
    lassoTool(true);
    corners({{50, 50}, {150, 50}});
    wheel({}, {0, 120});
    EXPECT_EQ(canvas->scale(), 1.0); // the scroll did nothing else
    expectClosedAndUnwatched();

    corners({{50, 50}, {150, 50}});
    NotificationCenter::defaultCenter().post("VanteloValidationMenuItem", owner.ownerObject());
    expectClosedAndUnwatched();
    EXPECT_TRUE(canvas->isMaskCleared());
}

// The hovered point (50, 150) is part of the outline when the application goes inactive, so the
// full square is filled.
TEST_F(LassoSelectionTest, LeavingTheApplicationFinishesThePolygon)
{
    makeCanvas(gradientPicture(300, 200));
    lassoTool(true);
    corners({{50, 50}, {150, 50}, {150, 150}});
    hover({50, 150});
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    expectSquareMarked();
    expectClosedAndUnwatched();
}

// No undo action is recorded, and the mask stays cleared.
TEST_F(LassoSelectionTest, EmptyOutlineAppliesNothing)
{
    makeCanvas(gradientPicture(300, 200));
    lassoTool(true);
    const int before = undo.undoCount();
    // A double click at once: the opening corner is taken back and nothing is left.
    click({50, 50});
    QTest::mouseDClick(canvas, Qt::LeftButton, {}, qt({50, 50}));
    release({50, 50});
    EXPECT_EQ(undo.undoCount(), before);
    EXPECT_TRUE(canvas->isMaskCleared());
    expectClosedAndUnwatched();
}

// The mask starts fully white. Erasing turns the inside black and leaves the outside white.
TEST_F(LassoSelectionTest, EraserLassoRemovesTheEnclosedMarks)
{
    makeCanvas(gradientPicture(300, 200));
    fillMask();
    canvas->setEraseMask(true);
    lassoTool(false);
    stroke({{50, 50}, {150, 50}, {150, 150}, {50, 150}});
    expectSquareMarked(0, 255);
}

// The triangle has base 200 and height 200, so it covers 20000 pixels, with 250 pixels of
// tolerance along the edges. (120, 200) lies left of the edge, which crosses y = 200 at x = 175,
// and (200, 40) lies below the base.
TEST_F(LassoSelectionTest, LassoOnARealPhotoMarksThePolygon)
{
    makeCanvas(realPhoto("chelsea.png")); // 451 x 300
    ASSERT_EQ(canvas->scale(), 1.0);
    lassoTool(true);
    // A triangle with its corners at (100, 50), (300, 50) and (200, 250).
    corners({{100, 50}, {300, 50}});
    doubleClick({200, 250});
    const QImage mask = rendered(canvas->mask());
    // Pixels brighter than half grey count as marked.
    int marked = 0;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            marked += qRed(mask.pixel(x, y)) > 128;
    EXPECT_NEAR(marked, 200 * 200 / 2, 250);
    EXPECT_EQ(maskAt(200, 100), 255);
    EXPECT_EQ(maskAt(120, 200), 0);
    EXPECT_EQ(maskAt(200, 40), 0);
}

// With no start point the square is empty. A start at (20, 30) gives a 14 x 14 square centred on
// it. Each animated render moves the shared phase by 0.1, and a render that is not animated resets
// it to 0.
TEST(TLLassoView, StartPointSquareAndTheDashPhase)
{
    TLLassoView view;
    view.resize(100, 100);
    EXPECT_TRUE(view.startPointLassoRect().isEmpty());
    view.setStartPoint({20, 30});
    EXPECT_EQ(view.startPointLassoRect(), geo::Rect(13, 23, 14, 14));

    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    view.lassoBezierPath().moveTo({10, 10});
    view.lassoBezierPath().lineTo({90, 10});
    view.render(&image);
    const double phase = TLLassoView::dashPhase();
    view.render(&image);
    EXPECT_NEAR(TLLassoView::dashPhase(), phase + 0.1, 1e-9);
    view.setAnimatedMovable(false);
    view.render(&image);
    EXPECT_EQ(TLLassoView::dashPhase(), 0);
}

// A lone moveTo leaves an empty outline and an empty path. On the triangle the count stays 3, and
// the last element now holds (10, 0), the previous vertex.
TEST(LassoOutline, RemoveLastPointTakesBackTheLastVertex)
{
    LassoOutline single;
    single.moveTo({5, 5});
    single.removeLastPoint();
    EXPECT_TRUE(single.isEmpty());
    EXPECT_TRUE(single.quartzPath().isEmpty());

    LassoOutline triangle;
    triangle.moveTo({0, 0});
    triangle.lineTo({10, 0});
    triangle.lineTo({10, 10});
    triangle.removeLastPoint();
    ASSERT_EQ(triangle.elementCount(), 3);
    EXPECT_EQ(triangle.elementAt(2).point, (geo::Point{10, 0}));
}

// The repeated lineTo is kept, so there are moveTo, two lineTo and closePath. The closing element
// holds the start point.
TEST(LassoOutline, KeepsLinesToThePointItStandsOn)
{
    LassoOutline outline;
    outline.moveTo({0, 0});
    outline.lineTo({10, 0});
    outline.lineTo({10, 0});
    outline.closePath();
    EXPECT_EQ(outline.elementCount(), 4);
    EXPECT_EQ(outline.elementAt(3).point, (geo::Point{0, 0}));
}
