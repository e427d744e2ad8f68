// The palette with a real canvas behind a minimal relay in place of the main window: brush
// gestures reach the canvas, an erase goes round from the Erase button through the canvas's
// engine and back to the erase controls, an empty mask releases the Erase button, and the canvas
// resets the adjustments when it leaves its adjust mode.
#include "PaletteFixture.h"
#include "canvas/CanvasFakes.h"

#include "platform/foundation/UserDefaults.h"

using namespace canvastest;

namespace {

// What the main window will do, reduced to the calls these tests need.
class CanvasRelay : public RecordingPaletteDelegate {
public:
    // The canvas every override forwards to. SetUp assigns it before the palette gets this relay
    // as its delegate, and no override checks it for null.
    CIZuradEriraView* canvas = nullptr;

    // Both mask questions go to the real canvas, so whether the palette lets an erase start
    // depends on the mask each test has applied, or on its absence.
    bool isMaskClear() override { return canvas->isMaskClear(); }
    bool isMaskCleared() override { return canvas->isMaskCleared(); }
    // Each override first calls the recording base, so delegate counts stay readable, and then
    // drives the canvas. The erase here passes the method with an empty second argument.
    void applyEraseDrawingToolbarController(CanvasPalette* palette, int method) override
    {
        RecordingPaletteDelegate::applyEraseDrawingToolbarController(palette, method);
        canvas->applyEraseWithMethod(method, {});
    }
    // The brush drag test compares the canvas's brush size with the slider's value, which holds
    // only because this call forwards the size.
    void drawingToolbarControllerBrushSizeDidChange(Palette* palette, double size) override
    {
        RecordingPaletteDelegate::drawingToolbarControllerBrushSizeDidChange(palette, size);
        canvas->setBrushSize(size);
    }
    // This forwarded quality is what the fake engine records as its last quality, 0.5 for the
    // default high precision.
    void drawingToolbarControllerEraseQualityDidChange(Palette* palette, double quality) override
    {
        RecordingPaletteDelegate::drawingToolbarControllerEraseQualityDidChange(palette, quality);
        canvas->setEraseQuality(quality);
    }
    // The adjust-mode test reads the exposure back from the canvas's global adjustments, and it
    // gets there through this call.
    void drawingToolbarControllerExposureDidChange(Palette* palette, double value) override
    {
        RecordingPaletteDelegate::drawingToolbarControllerExposureDidChange(palette, value);
        canvas->setExposure(value);
    }
};

// The canvas's owner, answering with the real palette.
class PaletteOwner : public FakeOwner {
public:
    // TearDown sets this back to null before the palette is reset, so the canvas never answers
    // with a palette that has already been destroyed.
    DrawingToolbarController* realPalette = nullptr;
    // The canvas reaches the palette only through this answer, for example to lock the Erase
    // button or to reset the adjustments.
    CanvasPalette* drawingToolbar() const override { return realPalette; }
};

class PaletteWithCanvas : public CanvasFixture {
protected:
    // The canvas is built and wired to its owner, undo manager and alert runner before the palette
    // exists. The palette is then given the relay and the same undo manager, so both record into
    // one undo history.
    void SetUp() override
    {
        UserDefaults::standard().setBool("ShowHelpAboutErasingModesOneTime", true);
        undo.setGroupsByEvent(false);
        // The view is 400×300 and the picture is 40×30. The masks the tests apply are built at
        // 40×30 to match the picture.
        canvas = std::make_unique<CIZuradEriraView>(QRect(0, 0, 400, 300), gradientPicture(40, 30),
                                                    nullptr, CIZuradEriraView::Surface::Raster);
        canvas->setSnapshotStore(
            std::make_unique<SnapshotStore>(QString::fromStdString(scratch.path().string()),
                                            SnapshotTiff::write, SnapshotTiff::read));
        canvas->setOwner(&paletteOwner);
        canvas->setUndoManager(&undo);
        // Alerts are collected rather than shown. The empty-mask test expects exactly "No objects
        // selected" here.
        canvas->setAlertRunner(
            [this](const QString& message, const QString&, const QString&) { alerts << message; });
        paletteOwner.canvas = canvas.get();
        canvas->viewBoundsDidChange(QRectF(0, 0, 400, 300));
        engine = std::make_shared<FakeEngine>();
        // The fake engine returns another 40×30 gradient, the same size as the source picture.
        engine->answer = gradientPicture(40, 30);
        // The engine is shared, so the test can read its run count and last quality after the
        // canvas's background work has used it.
        canvas->setEraseEngine(engine);

        // A fresh settings file in the temporary home means no precision is stored, so the palette
        // starts at its default.
        defaults = std::make_unique<UserDefaults>(home.filePath("settings.ini"));
        palette = std::make_unique<DrawingToolbarController>(*defaults);
        relay.canvas = canvas.get();
        palette->setDelegate(&relay);
        palette->setUndoManager(&undo);
        paletteOwner.realPalette = palette.get();
        // Showing the palette makes its layout run, which gives the brush slider a real knob frame
        // for the drag.
        palette->view()->show();
    }
    void TearDown() override
    {
        // Erases finish off the calling thread, so any background work is waited out before the
        // palette and the canvas go.
        canvas->waitForBackgroundWork();
        paletteOwner.realPalette = nullptr;
        palette.reset();
        CanvasFixture::TearDown();
    }
    TLButton* button(const char* name) const { return palette->view()->findChild<TLButton*>(name); }
    // The wait succeeds once progress is inactive and stop has been called at least once. The
    // tests reset the stop count before each new erase, so an earlier stop cannot satisfy it.
    bool eraseFinished()
    {
        return waitUntil(
            [&] { return !paletteOwner.progressActive && paletteOwner.stopProgressCalls > 0; });
    }

    AnimationScale instant{0};
    QTemporaryDir home;
    PaletteOwner paletteOwner;
    CanvasRelay relay;
    std::shared_ptr<FakeEngine> engine;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<DrawingToolbarController> palette;
};

} // namespace

TEST_F(PaletteWithCanvas, ADragOnTheBrushSliderSizesTheCanvasBrush)
{
    TLSlider* brush = palette->brushSizeSlider();
    const QPoint knob = brush->knobFrame().center();
    // The drag starts at the knob's centre and moves 25 px right. The test expects this to push
    // the size above 60.
    QTest::mousePress(brush, Qt::LeftButton, Qt::NoModifier, knob);
    QTest::mouseMove(brush, knob + QPoint(25, 0));
    QTest::mouseRelease(brush, Qt::LeftButton, Qt::NoModifier, knob + QPoint(25, 0));
    EXPECT_GT(brush->doubleValue(), 60.0);
    EXPECT_DOUBLE_EQ(canvas->brushSize(), brush->doubleValue());
}

TEST_F(PaletteWithCanvas, AnEraseGoesRoundAndLocksTheEraseButton)
{
    // A 10×10 square is masked inside the 40×30 picture, so the mask is not clear and the Erase
    // click runs the engine.
    canvas->applyMask(maskWithRect(40, 30, QRect(5, 5, 10, 10)));
    QTest::mouseClick(button("eraseButton"), Qt::LeftButton);
    ASSERT_TRUE(eraseFinished());
    EXPECT_EQ(engine->runs.load(), 1);
    // With no stored precision the tag is 1, which gives a quality of 0.5.
    EXPECT_EQ(engine->lastQuality, 0.5f) << "the stored precision, high by default";
    EXPECT_TRUE(canvas->eraseImagesDictionary().contains("dorvish1"));
    EXPECT_EQ(button("eraseButton")->state(), 1);
    EXPECT_FALSE(button("eraseButton")->isEnabled()) << "results show";

    // Another method while results show erases again at once, from the kept source and mask.
    paletteOwner.stopProgressCalls = 0;
    // While results show, choosing another method erases straight away. The result is stored under
    // "velmar1", and the engine runs a second time.
    QTest::mouseClick(button("eraseMethod1Button"), Qt::LeftButton);
    ASSERT_TRUE(eraseFinished());
    EXPECT_EQ(engine->runs.load(), 2);
    EXPECT_TRUE(canvas->eraseImagesDictionary().contains("velmar1"));
    EXPECT_EQ(palette->selectedMethodName(), "velmar1");

    // Back to the first method: the canvas answers from its cache.
    paletteOwner.stopProgressCalls = 0;
    QTest::mouseClick(button("eraseMethod2Button"), Qt::LeftButton);
    ASSERT_TRUE(eraseFinished());
    // The run count stays at 2, so going back to "dorvish1" used the canvas's cached result
    // instead of the engine.
    EXPECT_EQ(engine->runs.load(), 2);
    EXPECT_EQ(palette->selectedMethodName(), "dorvish1");
}

TEST_F(PaletteWithCanvas, AnEmptyMaskReleasesTheEraseButton)
{
    // No mask has been applied, so the click ends in an alert. The Erase button is released and
    // left enabled.
    QTest::mouseClick(button("eraseButton"), Qt::LeftButton);
    EXPECT_EQ(alerts, QStringList({"No objects selected"}));
    EXPECT_EQ(engine->runs.load(), 0);
    EXPECT_EQ(button("eraseButton")->state(), 0);
    EXPECT_TRUE(button("eraseButton")->isEnabled());
}

TEST_F(PaletteWithCanvas, TheCanvasLeavingItsAdjustModeResetsTheAdjustments)
{
    // The palette is put in adjust mode first, then the canvas, so that the exposure set on the
    // palette reaches the canvas through the relay.
    palette->selectAdjustMode();
    canvas->setMode(CIZuradEriraView::Adjust);
    palette->setValue(PaletteValue::Exposure, 0.4);
    EXPECT_DOUBLE_EQ(canvas->globalAdjustments().exposure, 0.4);
    // When the canvas switches to another mode, the exposure goes back to 0 on both the palette
    // and the canvas.
    canvas->setMode(CIZuradEriraView::MarkForErase);
    EXPECT_EQ(palette->value(PaletteValue::Exposure), 0.0);
    EXPECT_DOUBLE_EQ(canvas->globalAdjustments().exposure, 0.0);
}
