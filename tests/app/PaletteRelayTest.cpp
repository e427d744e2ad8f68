// The palette's reports in the real window: every value member reaches the canvas setter it
// names, unchanged, and no other; a call from another palette changes nothing; the tool
// switches, with the top bar's hand kept in step; the mask queries; the mask's undo steps
// through the relay; and the palette set up with the painter.
#include "EraseWindowFixture.h"

#include "canvas/LassoSelection.h"

#include <vector>

using namespace erasewindow;

namespace {

using Delegate = DrawingToolbarControllerDelegate;
using ValueMessage = void (Delegate::*)(DrawingToolbarController*, double);
using CanvasReading = std::function<double(const CIZuradEriraView&)>;

// Each call builds a reading that looks up the given member of the canvas's global adjustments
// when it is run. A row can therefore be read again after a message, instead of holding a value
// taken when the table was built.
CanvasReading global(double GlobalAdjustments::*field)
{
    return [field](const CIZuradEriraView& canvas) { return canvas.globalAdjustments().*field; };
}

// Does the same as global, but reads from the canvas's retouch adjustments.
CanvasReading retouch(double RetouchAdjustments::*field)
{
    return [field](const CIZuradEriraView& canvas) { return canvas.retouchAdjustments().*field; };
}

// One delegate value message paired with the canvas value it must set. The name goes to
// SCOPED_TRACE, so a failure tells which row broke.
struct ValueRow {
    const char* name;
    ValueMessage message;
    CanvasReading read;
};

// The table is built once, as a function-local static, and then shared by every test. The rows are
// 4 brush values, 13 global adjustments and 17 retouch adjustments, which makes the 34 the test
// checks. A new value message needs a row here and a higher count there.
const std::vector<ValueRow>& valueRows()
{
    using D = Delegate;
    using G = GlobalAdjustments;
    using R = RetouchAdjustments;
    static const std::vector<ValueRow> rows = {
        {"brush size", &D::drawingToolbarControllerBrushSizeDidChange,
         [](const CIZuradEriraView& c) { return c.brushSize(); }},
        {"softness", &D::drawingToolbarControllerSoftnessDidChange,
         [](const CIZuradEriraView& c) { return c.brushSoftness(); }},
        {"opacity", &D::drawingToolbarControllerOpacityDidChange,
         [](const CIZuradEriraView& c) { return c.brushOpacity(); }},
        {"erase quality", &D::drawingToolbarControllerEraseQualityDidChange,
         [](const CIZuradEriraView& c) { return c.eraseQuality(); }},
        {"exposure", &D::drawingToolbarControllerExposureDidChange, global(&G::exposure)},
        {"brightness", &D::drawingToolbarControllerBrightnessDidChange, global(&G::brightness)},
        {"saturation", &D::drawingToolbarControllerSaturationDidChange, global(&G::saturation)},
        {"contrast", &D::drawingToolbarControllerContrastDidChange, global(&G::contrast)},
        {"hue", &D::drawingToolbarControllerHueDidChange, global(&G::hue)},
        {"blur", &D::drawingToolbarControllerBlurDidChange, global(&G::blur)},
        {"temperature", &D::drawingToolbarControllerTemperatureDidChange, global(&G::temperature)},
        {"tint", &D::drawingToolbarControllerTintDidChange, global(&G::tint)},
        {"highlight", &D::drawingToolbarControllerHighlightDidChange, global(&G::highlight)},
        {"clarity", &D::drawingToolbarControllerClarityDidChange, global(&G::clarity)},
        {"shadow", &D::drawingToolbarControllerShadowDidChange, global(&G::shadow)},
        {"sharpen", &D::drawingToolbarControllerSharpenDidChange, global(&G::sharpen)},
        {"noise", &D::drawingToolbarControllerNoiseDidChange, global(&G::noise)},
        {"retouch brightness", &D::drawingToolbarControllerBrightnessBackgroundDidChange,
         retouch(&R::brightness)},
        {"retouch saturation", &D::drawingToolbarControllerSaturationBackgroundDidChange,
         retouch(&R::saturation)},
        {"retouch hue", &D::drawingToolbarControllerHueBackgroundDidChange, retouch(&R::hue)},
        {"retouch clarity", &D::drawingToolbarControllerClarityBackgroundDidChange,
         retouch(&R::clarity)},
        {"retouch contrast", &D::drawingToolbarControllerContrastBackgroundDidChange,
         retouch(&R::contrast)},
        {"retouch blur", &D::drawingToolbarControllerBlurBackgroundDidChange, retouch(&R::blur)},
        {"retouch sharpen", &D::drawingToolbarControllerSharpenBackgroundDidChange,
         retouch(&R::sharpen)},
        {"retouch lighten", &D::drawingToolbarControllerLightenBackgroundDidChange,
         retouch(&R::lighten)},
        {"retouch darken", &D::drawingToolbarControllerDarkenBackgroundDidChange,
         retouch(&R::darken)},
        {"retouch exposure", &D::drawingToolbarControllerExposureBackgroundDidChange,
         retouch(&R::exposure)},
        {"retouch shadow", &D::drawingToolbarControllerShadowBackgroundDidChange,
         retouch(&R::shadow)},
        {"retouch temperature", &D::drawingToolbarControllerTemperatureBackgroundDidChange,
         retouch(&R::temperature)},
        {"retouch tint", &D::drawingToolbarControllerTintBackgroundDidChange, retouch(&R::tint)},
        {"retouch highlight", &D::drawingToolbarControllerHighlightBackgroundDidChange,
         retouch(&R::highlight)},
        {"retouch red", &D::drawingToolbarControllerRedBackgroundDidChange, retouch(&R::red)},
        {"retouch green", &D::drawingToolbarControllerGreenBackgroundDidChange, retouch(&R::green)},
        {"retouch blue", &D::drawingToolbarControllerBlueBackgroundDidChange, retouch(&R::blue)},
    };
    return rows;
}

// Each test opens a 60×40 gradient picture. relay() gives the window's delegate interface, so a
// test sends messages just as a palette would.
class PaletteRelay : public EraseWindowFixture {
protected:
    void openPhoto() { EraseWindowFixture::openPhoto(canvastest::gradientPicture(60, 40)); }
    // The window itself is the delegate, so messages sent here reach the window's own handlers.
    Delegate& relay() { return window(); }
    // A palette of its own, which the window does not know.
    DrawingToolbarController stranger{*defaults};
};

// Each row is sent twice: first from a palette the window does not know, then from the window's
// current palette. Only the second may change the canvas.
TEST_F(PaletteRelay, EveryValueReachesItsCanvasSetterUnchanged)
{
    openPhoto();
    const std::vector<ValueRow>& rows = valueRows();
    // Guards the table against a value message left without a row.
    ASSERT_EQ(rows.size(), 34u);
    // Distinct values, none of them a neutral one; every brush size is valid at a fitted scale.
    const auto valueOf = [](std::size_t row) { return 2.0 + 0.01 * double(row); };
    for (std::size_t row = 0; row < rows.size(); ++row) {
        SCOPED_TRACE(rows[row].name);
        // Read before the stranger's report, so any change that report makes is caught.
        const double before = rows[row].read(*canvas());
        (relay().*rows[row].message)(&stranger, valueOf(row));
        EXPECT_EQ(rows[row].read(*canvas()), before) << "another palette's report";
        (relay().*rows[row].message)(&palette(), valueOf(row));
        // Exact equality, so any clamping, scaling or rounding in the relay makes this fail.
        EXPECT_EQ(rows[row].read(*canvas()), valueOf(row));
    }
    // Each member reached its own setter only.
    for (std::size_t row = 0; row < rows.size(); ++row)
        EXPECT_EQ(rows[row].read(*canvas()), valueOf(row)) << rows[row].name;
}

TEST_F(PaletteRelay, SwitchesReachTheCanvasFromTheCurrentPaletteOnly)
{
    openPhoto();
    // Both lasso cases read the flags of this one lasso object.
    LassoSelection& lasso = canvas()->lasso();
    // report sends the message with the given palette as sender. changed reads whether the canvas,
    // or the top bar, now shows the switch turned on.
    struct Case {
        const char* name;
        std::function<void(DrawingToolbarController*)> report;
        std::function<bool()> changed;
    };
    // Order matters. The free-lasso case runs after the polygonal one, so it also checks that
    // choosing the free lasso clears the polygonal flag. Each stranger check runs against the
    // state the cases before it left behind.
    const Case cases[] = {
        {"show mask", [&](auto* p) { relay().drawingToolbarControllerShowMask(p, true); },
         [&] { return canvas()->isShowMask(); }},
        {"erasing brush", [&](auto* p) { relay().drawingToolbarControllerEraseMask(p, true); },
         [&] { return canvas()->isEraseMask(); }},
        {"polygonal lasso",
         [&](auto* p) { relay().drawingToolbarControllerPoligonalLassoStateChange(p, true); },
         [&] { return lasso.isLassoTool() && lasso.isPoligonalLasso(); }},
        {"free lasso after the polygonal one",
         [&](auto* p) { relay().drawingToolbarControllerLassoStateChange(p, true); },
         [&] { return lasso.isLassoTool() && !lasso.isPoligonalLasso(); }},
        {"hand", [&](auto* p) { relay().drawingToolbarControllerMoveImage(p, true); },
         [&] { return canvas()->isMoveImage() && window().moveImageButton()->state() == 1; }},
        {"adjust mode",
         [&](auto* p) { relay().drawingToolbarControllerSetMode(p, CIZuradEriraView::Adjust); },
         [&] { return canvas()->mode() == CIZuradEriraView::Adjust; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stranger's report must leave changed() false. For the free-lasso case, the polygonal
        // flag from the case before must survive it.
        c.report(&stranger);
        EXPECT_FALSE(c.changed()) << "another palette's report";
        c.report(&palette());
        // For the hand, this also needs the top bar's move-image button at state 1.
        EXPECT_TRUE(c.changed());
    }

    // Turning a lasso off leaves neither kind on.
    relay().drawingToolbarControllerLassoStateChange(&palette(), false);
    // Turning off the free lasso must also clear the polygonal flag that an earlier case set.
    EXPECT_FALSE(lasso.isLassoTool());
    EXPECT_FALSE(lasso.isPoligonalLasso());
    // The tool switch is the window's own and heeds any sender.
    relay().drawingToolbarControllerSetTool(&stranger, VanteloViewController::kNoTool);
    // Unlike the other switches, the tool change is sent from the stranger and still takes effect.
    EXPECT_EQ(window().tool(), VanteloViewController::kNoTool);
}

TEST_F(PaletteRelay, TheTopBarsHandAndThePalettesHandGoTogether)
{
    openPhoto();
    TLButton* hand = window().moveImageButton();
    // The click handler reads the button's state, so the state is set first, as a real click would
    // leave it.
    hand->setState(1);
    window().moveImageButtonClick();
    EXPECT_TRUE(palette().moveImage());
    EXPECT_TRUE(canvas()->isMoveImage());

    // A tool chosen on the palette ends the hand, and the top bar's button follows.
    QTest::mouseClick(paletteButton("drawMaskButton"), Qt::LeftButton);
    // Clicking the palette's draw-mask button must clear the hand in three places: the palette,
    // the canvas and the top bar's button.
    EXPECT_FALSE(palette().moveImage());
    EXPECT_FALSE(canvas()->isMoveImage());
    EXPECT_EQ(hand->state(), 0);
}

TEST_F(PaletteRelay, MaskQueriesAndMaskStepsGoThroughTheRelay)
{
    // Launching without a photo means there is no canvas. Both queries answer false then, so
    // "clear" is not taken to mean "empty" with no canvas.
    launch();
    EXPECT_FALSE(window().isMaskClear()) << "no canvas yet";
    EXPECT_FALSE(window().isMaskCleared());
    openPhoto();
    // A freshly opened photo starts with a cleared mask.
    EXPECT_TRUE(window().isMaskCleared());
    EXPECT_TRUE(window().isMaskClear());

    // The count is taken after opening, so only the mark's own step is counted.
    const int steps = undoSteps();
    // Paints mask over a 10×10 square at (5, 5), which adds exactly one undo step.
    mark(QRect(5, 5, 10, 10));
    EXPECT_FALSE(window().isMaskCleared());
    ASSERT_EQ(undoSteps(), steps + 1);
    // The canvas's mask step comes back through the window's applyMask.
    undo().undo();
    // Undo must go back through the window to the canvas and leave the mask cleared again. Redo
    // must bring the mark back.
    EXPECT_TRUE(window().isMaskCleared());
    undo().redo();
    EXPECT_FALSE(window().isMaskCleared());
}

TEST_F(PaletteRelay, ThePainterSetUpHandsThePalettesBrushToTheCanvas)
{
    openPhoto();
    // The canvas's brush size must equal the palette slider's value at the moment the photo opens.
    EXPECT_EQ(canvas()->brushSize(), palette().brushSizeSlider()->doubleValue());
    EXPECT_EQ(canvas()->histogram(), palette().histogram());
    // The painter's palette view is the widget that holds the palette's own view.
    EXPECT_EQ(painter().paletteView(), palette().view()->parentWidget());

    // Each photo has a palette of its own.
    QPointer<DrawingToolbarController> first = &palette();
    // Opening a second photo must replace the palette.
    openFile(photofiles::write(scratchFile("next.png"), UniformType::png,
                               canvastest::gradientPicture(30, 20)));
    // The QPointer goes null once the first palette is destroyed, which shows it was not reused.
    EXPECT_TRUE(first.isNull());
    // The cast lets the window's drawing toolbar be compared with the new palette by pointer.
    EXPECT_EQ(window().drawingToolbar(), static_cast<CanvasPalette*>(&palette()));
}

} // namespace
