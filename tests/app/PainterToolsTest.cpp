// The main window's tools on the real canvas: the painter set up for each photo, tool requests,
// the picture handed between the canvas and the crop view (with the waits for a baking canvas),
// zoom and the hand button, and the result image rendered off the main thread.
#include "OpenWindowFixture.h"

#include "app/TLUndoManager.h"
#include "app/imageview/TLImageView.h"
#include "app/painter/PainterLayout.h"
#include "canvas/CanvasZoom.h"
#include "canvas/TLHistogramView.h"
#include "kit/TLButton.h"
#include "kit/TLScroller.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoManager.h"
#include "platform/ui/YFlip.h"

#include <QWheelEvent>

#include <cstring>

using namespace openwindow;

namespace {

// A palette whose overrides do nothing, or return empty or zero. The first test's palette maker
// hands it to the painter, so it has no effect on the canvas.
class StandInPalette : public PainterPalette {
public:
    QString selectedMethodName() const override { return {}; }
    void setSelectedButton() override {}
    void setEraseQuality() override {}
    void resetButtonClick() override {}
    void setBrushSize(double) override {}
    unsigned selectedTabIndex() const override { return 0; }
    void validateAllBrushes() override {}
    void activateCloneIfNeaded() override {}
    void customizeAsPhotoshopPlugin() override {}
    void setImageView(TLImageView*) override {}
};

class PainterToolsTest : public OpenWindowFixture {
protected:
    // A failing ASSERT in this void helper returns only from the helper; the calling test goes on.
    void openCoffee()
    {
        launch();
        openAndWait(dataFile("coffee.png"));
        ASSERT_NE(canvas(), nullptr);
    }

    UndoManager& undo() { return *document->undoManager(); }
    int undoSteps()
    {
        QCoreApplication::processEvents(); // closes the automatic undo group of this turn
        return undo().undoCount();
    }
    // The content view's size in the double-based geometry that the PainterLayout frames take.
    geo::Size contentSize()
    {
        return {double(window().contentView()->width()), double(window().contentView()->height())};
    }
    // An edit the canvas must bake before it has a full-size picture.
    void startBake()
    {
        canvas()->setMode(CIZuradEriraView::Adjust);
        canvas()->setExposure(0.5);
        canvas()->fastSaveCurrentStateWithProgress(false);
        // The tests that follow rely on the canvas not yet having its full-size picture.
        ASSERT_TRUE(canvas()->isBakePending());
    }
};

// Compares size and depth, then each row's first width x bytesPerPixel bytes, so any bytes past a
// row's pixels do not take part in the comparison.
bool sameBits(const Picture& a, const Picture& b)
{
    if (a.size() != b.size() || a.bitsPerComponent() != b.bitsPerComponent())
        return false;
    const std::size_t row = std::size_t(a.width()) * a.bytesPerPixel();
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.scanLine(y), b.scanLine(y), row) != 0)
            return false;
    }
    return true;
}

TEST_F(PainterToolsTest, PainterIsSetUpAnewForEachPhoto)
{
    launch();
    int palettesMade = 0;
    QPointer<TLHistogramView> histogram;
    // Counts palette builds and keeps each palette's histogram in a QPointer, so the canvas's
    // histogram can be checked against it.
    painter().setPaletteMaker([&] {
        ++palettesMade;
        PaletteParts parts{std::make_unique<StandInPalette>(), new QWidget, new TLHistogramView};
        histogram = parts.histogram;
        return parts;
    });
    openAndWait(dataFile("coffee.png"));
    QWidget* content = window().contentView();
    QPointer<CIZuradEriraView> first = canvas();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parentWidget(), content);
    EXPECT_EQ(first->undoManager(), static_cast<UndoManager*>(document->undoManager()));
    EXPECT_EQ(first->owner(), static_cast<CanvasOwner*>(&window()));
    EXPECT_TRUE(first->acceptDrops());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->histogram(), histogram);
    EXPECT_LE(first->scale(), 1.0); // fitted, never past one point per pixel

    // Each piece sits where PainterLayout puts it for this content size at the default bar
    // thickness.
    const geo::Size size = contentSize();
    EXPECT_EQ(geo::frameOf(*painter().horizontalScroller()),
              PainterLayout::horizontalScrollerFrame(size));
    EXPECT_EQ(geo::frameOf(*painter().verticalScroller()),
              PainterLayout::verticalScrollerFrame(size));
    EXPECT_EQ(geo::frameOf(*painter().scrollerSquare()), PainterLayout::scrollerSquareFrame(size));
    QPointer<QWidget> column = painter().paletteColumn();
    EXPECT_EQ(geo::frameOf(*column), PainterLayout::paletteColumnFrame(size));
    ASSERT_NE(window().drawingToolbar(), nullptr);
    EXPECT_EQ(window().drawingToolbar()->selectedTabIndex(), 0u);
    for (TLButton* zoom : {window().zoomInButton(), window().zoomOutButton(),
                           window().actualSizeButton(), window().fitToScreenButton()})
        EXPECT_TRUE(zoom->isEnabled());
    // The crop view holds no picture while the canvas shows it.
    EXPECT_TRUE(window().responderView()->image().isNull());

    // A new photo gets a new canvas and palette; the scrollers stay the window's.
    TLScroller* scroller = painter().horizontalScroller();
    openAndWait(dataFile("chelsea.png"));
    EXPECT_EQ(palettesMade, 2);
    // The old canvas and palette column are deleted when the next photo opens.
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(column.isNull());
    ASSERT_NE(canvas(), nullptr);
    EXPECT_EQ(canvas()->lastModifyedImage().size(), QSize(451, 300));
    EXPECT_EQ(painter().horizontalScroller(), scroller);
}

TEST_F(PainterToolsTest, ToolRequestsLandOnAToolThatExists)
{
    launch();
    // Without a photo a request is stored as it is.
    window().setTool(VanteloViewController::kStartUpTool);
    EXPECT_EQ(window().tool(), VanteloViewController::kStartUpTool);
    openAndWait(dataFile("coffee.png"));
    struct Case {
        const char* name;
        std::function<void()> request;
        int tool;
        bool canvasShown;
    };
    // The cases run in order, each starting from the tool the previous case left. Adjust and tool
    // 4 both land on the painter, and the no-tool button hides the canvas.
    const Case cases[] = {
        {"adjust", [&] { window().buttonAdjustClick(); }, VanteloViewController::kPainterTool,
         true},
        {"tool 4", [&] { window().setTool(VanteloViewController::kTransientTool); },
         VanteloViewController::kPainterTool, true},
        {"crop view", [&] { window().setTool(VanteloViewController::kCropViewTool); },
         VanteloViewController::kCropViewTool, false},
        {"painter", [&] { window().drawButtonDidClick(); }, VanteloViewController::kPainterTool,
         true},
        {"no tool", [&] { window().qkToolButtonClick(); }, VanteloViewController::kNoTool, false},
        {"adjust again", [&] { window().buttonAdjustClick(); }, VanteloViewController::kPainterTool,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.request();
        EXPECT_EQ(window().tool(), c.tool);
        EXPECT_EQ(canvas()->isVisible(), c.canvasShown);
        // The crop view holds the picture whenever the canvas does not.
        EXPECT_EQ(window().responderView()->image().isNull(), c.canvasShown);
        const bool cropView = c.tool == VanteloViewController::kCropViewTool;
        // Zoom in is enabled whenever the canvas shows. In the crop view it is enabled only when
        // that view can still zoom in.
        EXPECT_EQ(window().zoomInButton()->isEnabled(),
                  c.canvasShown || (cropView && window().responderView()->canZoomIn()));
        EXPECT_EQ(window().fitToScreenButton()->isEnabled(),
                  c.canvasShown || (cropView && window().responderView()->canZoomToFit()));
    }
}

TEST_F(PainterToolsTest, CropWaitsForABakingCanvasWithoutASheet)
{
    openCoffee();
    startBake();
    // The crop request arrives while a bake is pending, so the tool stays at none and the window
    // keeps a continuation to run later.
    window().setTool(VanteloViewController::kCropTool);
    EXPECT_EQ(window().tool(), VanteloViewController::kNoTool);
    EXPECT_FALSE(isSheetUp());
    EXPECT_TRUE(window().hasContinueAfterApplyingBlock());

    // The crop tool opens by itself once the canvas has its full-size picture.
    ASSERT_TRUE(waitFor([&] { return window().tool() == VanteloViewController::kCropTool; }));
    EXPECT_TRUE(window().responderView()->isCropOn());
    EXPECT_EQ(window().responderView()->image(), canvas()->lastModifyedImage());
    EXPECT_FALSE(canvas()->isVisible());
    EXPECT_TRUE(waitFor([&] { return !isSheetUp(); }));
}

TEST_F(PainterToolsTest, LeavingCropTakesAPendingRotationWithoutAnUndoStep)
{
    openCoffee();
    const Picture opened = window().image();
    const Picture rotated = photofiles::redOverBlue(400, 600);
    struct Case {
        bool pendingRotation;
        Picture expected;
    };
    // Without a pending rotation, leaving crop keeps the opened picture, even though the crop view
    // holds the rotated one. With a pending rotation, the rotated picture becomes the photo. In
    // both cases no undo step is added.
    for (const Case& c : {Case{false, opened}, Case{true, rotated}}) {
        SCOPED_TRACE(c.pendingRotation);
        window().setTool(VanteloViewController::kCropTool);
        ASSERT_EQ(window().tool(), VanteloViewController::kCropTool);
        window().responderView()->setImage(rotated);
        window().setNeedApplyRotateChanges(c.pendingRotation);
        // Counted after the crop view's image changes, so only the tool switch is measured.
        const int steps = undoSteps();
        window().setTool(VanteloViewController::kPainterTool);
        EXPECT_EQ(window().image(), c.expected);
        EXPECT_EQ(canvas()->lastModifyedImage(), c.expected);
        EXPECT_FALSE(window().responderView()->isCropOn());
        EXPECT_FALSE(window().needApplyRotateChanges());
        EXPECT_EQ(undoSteps(), steps);
    }
}

TEST_F(PainterToolsTest, EnteringThePainterIsOneUndoStep)
{
    openCoffee();
    // The painter is entered from the crop view, so the switch records exactly one undo step.
    window().setTool(VanteloViewController::kCropViewTool);
    window().enterToPainter();
    EXPECT_EQ(window().tool(), VanteloViewController::kPainterTool);
    EXPECT_EQ(undoSteps(), 1);
    // Undo removes that one step, and redo puts it back with the painter still the current tool.
    undo().undo();
    EXPECT_EQ(undoSteps(), 0);
    EXPECT_EQ(undo().redoCount(), 1);
    undo().redo();
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(window().tool(), VanteloViewController::kPainterTool);
}

TEST_F(PainterToolsTest, ZoomGoesToTheLiveViewAndTheHandFollowsTheScrollers)
{
    openCoffee();
    // The fitted scale is kept so zooming can be compared against it and fit can be shown to
    // restore it exactly.
    const double fitted = canvas()->scale();
    // Quick help turns off the top bar's interactions until a zoom closes it.
    window().fastHelpClick({});
    ASSERT_NE(window().helpView(), nullptr);
    EXPECT_FALSE(window().topBarView()->interactionsEnabled());

    window().zoomInButton()->click();
    EXPECT_GT(canvas()->scale(), fitted);
    EXPECT_EQ(window().helpView(), nullptr); // every zoom closes quick help
    EXPECT_TRUE(window().topBarView()->interactionsEnabled());
    // Four more zoom-ins enlarge the picture until the painter shows its scrollers and enables the
    // hand.
    for (int step = 0; step < 4; ++step)
        window().zoomInClick();
    ASSERT_TRUE(waitFor([&] { return !painter().areScrollersHidden(); }));
    ASSERT_TRUE(waitFor([&] { return window().moveImageButton()->isEnabled(); }));
    window().moveImageButton()->click();
    EXPECT_TRUE(canvas()->isMoveImage());

    // Back to fit: the whole picture in view, the hand switched off and disabled.
    window().zoomToFitClick();
    EXPECT_DOUBLE_EQ(canvas()->scale(), fitted);
    ASSERT_TRUE(waitFor([&] { return painter().areScrollersHidden(); }));
    ASSERT_TRUE(waitFor([&] { return !window().moveImageButton()->isEnabled(); }));
    EXPECT_EQ(window().moveImageButton()->state(), 0);
    EXPECT_FALSE(canvas()->isMoveImage());

    // A wheel over the window's background goes to the canvas in the painter: the empty crop
    // view under it passes it on to the content view, where the window takes it.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window().responderView(), &wheel);
    EXPECT_FALSE(wheel.isAccepted());
    // The same event object is sent on to the content view, which hands it to the canvas.
    QCoreApplication::sendEvent(window().contentView(), &wheel);
    EXPECT_GT(canvas()->scale(), fitted);
    window().zoomToFitClick();

    // In the crop view the commands move the crop view.
    window().setTool(VanteloViewController::kCropViewTool);
    const double cropFitted = window().responderView()->scale();
    // In the crop view, zoom out shrinks the crop view and leaves the canvas's scale unchanged.
    window().zoomOutClick();
    ASSERT_TRUE(waitFor([&] { return window().responderView()->scale() < cropFitted; }));
    EXPECT_DOUBLE_EQ(canvas()->scale(), fitted);
}

TEST_F(PainterToolsTest, ResultImageIsRenderedOffTheMainThreadBehindTheSheet)
{
    openCoffee();
    canvas()->setMode(CIZuradEriraView::Adjust);
    canvas()->setExposure(0.5);
    // The document is marked edited before the result is requested.
    document->updateChangeCount(MyDocument::ChangeType::Done);
    std::optional<Picture> result;
    window().continueWithResultImage([&](const Picture& picture) { result = picture; });
    // The sheet is up as soon as the request returns; the callback arrives later from the
    // off-thread render.
    EXPECT_TRUE(isSheetUp());
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_FALSE(isSheetUp());
    // The result includes the exposure change, so its bits differ from the stored image. They
    // match the canvas's full-size result image bit for bit.
    EXPECT_FALSE(sameBits(*result, window().image()));
    EXPECT_TRUE(sameBits(*result, canvas()->resultImageFullSize(true)));
}

} // namespace
