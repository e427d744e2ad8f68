// The palette's sliders: the value conversions, brush values by tab and tool, brush size
// corrections, one undo step per gesture, the resets as single steps, and the retouch Reset and
// Apply with the defaults they compare against.
#include "PaletteFixture.h"

#include "app/palette/PaletteValueMapping.h"
#include "app/palette/RetouchDefaultValues.h"
#include "platform/foundation/NotificationCenter.h"

#include <set>

using PaletteValues = PaletteFixture;

namespace {

// Moves a slider as its action would report it.
void moveSlider(TLSlider* slider, double position)
{
    // The position is set before action() is emitted, so the palette reads the new value when it
    // handles the action.
    slider->setDoubleValue(position);
    emit slider->action();
}

} // namespace

// The pairs fix piecewise mappings. Below slider 4 the contrast is the slider over 4 (3.5 gives
// 0.875), and above it the slider minus 3 (4.5 gives 1.5). Temperature 1.0 is 6500 kelvin; each
// 0.2 below takes away 900 and each 0.2 above adds 2700. Only quality tags 1 and 2 map to a value,
// and every other tag gives 0. methodKey appends a non-negative precision to the name.
TEST(PaletteValueMapping, ConversionsBetweenControlsAndCanvas)
{
    const std::pair<double, double> contrast[] = {
        {3.5, 0.875}, {3.75, 0.9375}, {4.0, 1.0}, {4.25, 1.25}, {4.5, 1.5}};
    for (const auto& [slider, factor] : contrast) {
        EXPECT_DOUBLE_EQ(PaletteValueMapping::contrastFromSlider(slider), factor) << slider;
        EXPECT_DOUBLE_EQ(PaletteValueMapping::sliderFromContrast(factor), slider) << factor;
    }
    const std::pair<double, double> kelvin[] = {
        {0.6, 4700}, {0.8, 5600}, {1.0, 6500}, {1.2, 9200}, {1.4, 11900}};
    for (const auto& [temperature, expected] : kelvin)
        EXPECT_NEAR(PaletteValueMapping::kelvinFromTemperature(temperature), expected, 1e-9)
            << temperature;
    const std::pair<long, double> quality[] = {{-1, 0.0}, {0, 0.0}, {1, 0.5}, {2, 1.0}, {3, 0.0}};
    for (const auto& [tag, expected] : quality)
        EXPECT_EQ(PaletteValueMapping::qualityValueForTag(tag), expected) << tag;
    EXPECT_EQ(PaletteValueMapping::methodKey("velmar", 2), "velmar2");
    EXPECT_EQ(PaletteValueMapping::methodKey("quennet", 0), "quennet0");
    EXPECT_EQ(PaletteValueMapping::methodKey("dorvish", -1), "dorvish")
        << "no precision: the bare name";
    EXPECT_EQ(PaletteValueMapping::methodKey("", 1), "") << "no method";
}

// Each row sits at its enum's index, is found again by its field name, and starts inside its
// slider's range. Fields and sliders go into sets, so a duplicated name among the rows would bring
// the count below 30. The rows marked retouch number 17, and named() of an unknown field yields a
// false value.
TEST(PaletteValueTable, RowsFollowTheEnumAndNameTheirFields)
{
    std::set<QString> fields;
    std::set<QString> sliders;
    int retouch = 0;
    for (int i = 0; i < PaletteValueSpec::kCount; ++i) {
        const PaletteValueSpec& row = PaletteValueSpec::all()[std::size_t(i)];
        EXPECT_EQ(PaletteValueSpec::index(row.value), i) << row.fieldName;
        EXPECT_EQ(PaletteValueSpec::named(row.fieldName), row.value) << row.fieldName;
        EXPECT_GE(row.slider.start, row.slider.minimum) << row.fieldName;
        EXPECT_LE(row.slider.start, row.slider.maximum) << row.fieldName;
        fields.insert(row.fieldName);
        sliders.insert(row.sliderName);
        retouch += row.retouch ? 1 : 0;
    }
    EXPECT_EQ(fields.size(), 30u);
    EXPECT_EQ(sliders.size(), 30u);
    EXPECT_EQ(retouch, 17);
    EXPECT_FALSE(PaletteValueSpec::named("_shadowBackground"))
        << "the field keeps its historic spelling";
}

// The field keeps the contrast factor but the raw temperature position, while the delegate hears
// kelvin: temperature 0.6 is stored as 0.6 and sent as 4700. Exposure and tint pass through
// unchanged. Setting a field directly moves its slider through the inverse mapping, 0.875 to 3.5,
// and enables the adjust reset.
TEST_F(PaletteValues, SlidersAndFieldsMapToWhatTheCanvasTakes)
{
    struct Case {
        PaletteValue value;
        const char* slider;
        double position;
        double field;
        const char* message;
        double sent;
    };
    const Case cases[] = {
        {PaletteValue::Contrast, "contrastSlider", 3.5, 0.875, "contrast", 0.875},
        {PaletteValue::Contrast, "contrastSlider", 4.5, 1.5, "contrast", 1.5},
        {PaletteValue::ContrastBackground, "contrastBackgroundSlider", 4.0, 1.0,
         "contrastBackground", 1.0},
        {PaletteValue::Temperature, "temperatureSlider", 0.6, 0.6, "temperature", 4700},
        {PaletteValue::Temperature, "temperatureSlider", 1.0, 1.0, "temperature", 6500},
        {PaletteValue::Temperature, "temperatureSlider", 1.4, 1.4, "temperature", 11900},
        {PaletteValue::TemperatureBackground, "temperatureBackgroundSlider", 1.4, 1.4,
         "temperatureBackground", 11900},
        {PaletteValue::Exposure, "exposureSlider", 0.5, 0.5, "exposure", 0.5},
        {PaletteValue::Tint, "tintSlider", 1.2, 1.2, "tint", 1.2},
    };
    for (const Case& c : cases) {
        moveSlider(slider(c.slider), c.position);
        EXPECT_DOUBLE_EQ(palette->value(c.value), c.field) << c.slider << " " << c.position;
        EXPECT_NEAR(delegate.last(c.message).toDouble(), c.sent, 1e-9)
            << c.slider << " " << c.position;
    }
    palette->setValue(PaletteValue::Contrast, 0.875);
    EXPECT_DOUBLE_EQ(slider("contrastSlider")->doubleValue(), 3.5);
    EXPECT_DOUBLE_EQ(delegate.last("contrast").toDouble(), 0.875);
    EXPECT_TRUE(button("resetButton")->isEnabled());
}

TEST_F(PaletteValues, BrushValuesDependOnTabAndTool)
{
    // Positions are set directly before any tool is chosen. Each case then asks the palette to
    // report all three brush values, which come from the sliders of the current tab and tool.
    slider("brushSizeSlider")->setDoubleValue(80);
    slider("brushSizeCloneSlider")->setDoubleValue(120);
    slider("softnessCloneSlider")->setDoubleValue(30);
    slider("opacityCloneSlider")->setDoubleValue(0.5);
    slider("brushSizeRetouchSlider")->setDoubleValue(200);
    slider("softnessRetouchSlider")->setDoubleValue(40);
    slider("opacityRetouchSlider")->setDoubleValue(0.3);
    struct Case {
        const char* label;
        std::function<void(PaletteValues&)> choose;
        double size;
        double softness;
        double opacity;
    };
    const Case cases[] = {
        // The marking brush is hard and opaque whatever the clone sliders say.
        {"marking brush", [](PaletteValues& t) { t.click("drawMaskButton"); }, 80, 0, 1},
        {"clone stamp", [](PaletteValues& t) { t.click("cloneButton"); }, 120, 30, 0.5},
        {"lasso", [](PaletteValues& t) { t.click("lassoButton"); }, 80, 0, 1},
        {"retouch brush", [](PaletteValues& t) { t.palette->selectRetouchMode(); }, 200, 40, 0.3},
        {"adjust tab", [](PaletteValues& t) { t.palette->selectAdjustMode(); }, 10, 0, 1},
    };
    // The report is brushSize, softness and opacity, once each and in that order. The adjust tab
    // reports size 10, no softness and full opacity, whatever the sliders hold.
    for (const Case& c : cases) {
        c.choose(*this);
        delegate.clear();
        palette->validateAllBrushes();
        EXPECT_EQ(delegate.names(), QStringList({"brushSize", "softness", "opacity"})) << c.label;
        EXPECT_DOUBLE_EQ(delegate.last("brushSize").toDouble(), c.size) << c.label;
        EXPECT_DOUBLE_EQ(delegate.last("softness").toDouble(), c.softness) << c.label;
        EXPECT_DOUBLE_EQ(delegate.last("opacity").toDouble(), c.opacity) << c.label;
    }
}

// A size is accepted only inside the current brush slider's range, both ends included: 10 to 400
// for the marking brush and up to 250 for the clone stamp. A rejected size sends nothing and
// leaves the slider where it was. The adjust tab has no current brush slider and accepts no size.
TEST_F(PaletteValues, BrushSizeCorrectionsStayWithinTheCurrentSlider)
{
    struct Case {
        const char* label;
        std::function<void(PaletteValues&)> choose;
        double size;
        bool accepted;
    };
    const auto marking = [](PaletteValues&) {};
    const auto clone = [](PaletteValues& t) { t.click("cloneButton"); };
    const auto retouch = [](PaletteValues& t) { t.palette->selectRetouchMode(); };
    const auto adjust = [](PaletteValues& t) { t.palette->selectAdjustMode(); };
    const Case cases[] = {
        {"marking 9", marking, 9, false},    {"marking 10", marking, 10, true},
        {"marking 400", marking, 400, true}, {"marking 401", marking, 401, false},
        {"clone 250", clone, 250, true},     {"clone 251", clone, 251, false},
        {"retouch 400", retouch, 400, true}, {"adjust 60", adjust, 60, false},
    };
    for (const Case& c : cases) {
        load();
        c.choose(*this);
        TLSlider* current = palette->currentBrushSlider();
        // With no current slider there is no position to compare; the 0 read here is never
        // checked.
        const double before = current ? current->doubleValue() : 0;
        delegate.clear();
        palette->setBrushSize(c.size);
        EXPECT_EQ(delegate.count("brushSize"), c.accepted ? 1 : 0) << c.label;
        if (current) {
            EXPECT_DOUBLE_EQ(current->doubleValue(), c.accepted ? c.size : before) << c.label;
        }
        if (c.accepted) {
            EXPECT_DOUBLE_EQ(delegate.last("brushSize").toDouble(), c.size) << c.label;
        }
    }
}

// The whole press, move and release gesture must register a single undo step while the canvas
// hears the value at the moves. Undo puts exposure back to 0 in the field, on the slider and at
// the delegate, and redo restores the dragged value.
TEST_F(PaletteValues, ADragOnASliderIsOneUndoStep)
{
    palette->selectAdjustMode();
    endEventTurn();
    const int stepsBefore = undo.undoCount();
    TLSlider* exposure = slider("exposureSlider");
    const QPoint knob = exposure->knobFrame().center();
    delegate.clear();
    // Each mouse event is an event of its own, as in a real drag.
    QTest::mousePress(exposure, Qt::LeftButton, Qt::NoModifier, knob);
    endEventTurn();
    // Six moves of 5 pixels each, ending 30 pixels right of the knob, where the release happens.
    for (int dx = 5; dx <= 30; dx += 5) {
        QTest::mouseMove(exposure, knob + QPoint(dx, 0));
        endEventTurn();
    }
    QTest::mouseRelease(exposure, Qt::LeftButton, Qt::NoModifier, knob + QPoint(30, 0));
    endEventTurn();

    const double dragged = palette->value(PaletteValue::Exposure);
    EXPECT_GT(dragged, 0.0);
    EXPECT_GT(delegate.count("exposure"), 2) << "the canvas follows the drag";
    EXPECT_EQ(undo.undoCount(), stepsBefore + 1);

    undo.undo();
    EXPECT_EQ(palette->value(PaletteValue::Exposure), 0.0);
    EXPECT_EQ(exposure->doubleValue(), 0.0);
    EXPECT_EQ(delegate.last("exposure").toDouble(), 0.0);
    EXPECT_EQ(undo.redoCount(), 1);
    undo.redo();
    EXPECT_DOUBLE_EQ(palette->value(PaletteValue::Exposure), dragged);
    EXPECT_DOUBLE_EQ(exposure->doubleValue(), dragged);
}

// Two values change before the reset, so one undo has to restore both. The reset sends each adjust
// value once, in the listed order, disables itself and registers one step.
TEST_F(PaletteValues, AnAdjustResetIsUndoneInOneStep)
{
    palette->selectAdjustMode();
    endEventTurn();
    palette->setValue(PaletteValue::Saturation, 1.6);
    endEventTurn();
    palette->setValue(PaletteValue::Hue, -1.0);
    endEventTurn();
    const int stepsBefore = undo.undoCount();
    ASSERT_TRUE(button("resetButton")->isEnabled());
    delegate.clear();

    click("resetButton");
    EXPECT_EQ(palette->value(PaletteValue::Saturation), 1.0);
    EXPECT_EQ(palette->value(PaletteValue::Hue), 0.0);
    EXPECT_FALSE(button("resetButton")->isEnabled());
    EXPECT_EQ(
        delegate.names({"exposure", "brightness", "saturation", "contrast", "hue", "blur",
                        "temperature", "highlight", "clarity", "sharpen", "noise", "shadow",
                        "tint"}),
        QStringList({"exposure", "brightness", "saturation", "contrast", "hue", "blur",
                     "temperature", "highlight", "clarity", "sharpen", "noise", "shadow", "tint"}));
    EXPECT_EQ(undo.undoCount(), stepsBefore + 1);

    undo.undo();
    EXPECT_EQ(palette->value(PaletteValue::Saturation), 1.6);
    EXPECT_EQ(palette->value(PaletteValue::Hue), -1.0);
    EXPECT_DOUBLE_EQ(slider("hueSlider")->doubleValue(), -1.0);

    // Leaving the tab resets it inside the tab change.
    palette->selectDrawingMode();
    endEventTurn();
    EXPECT_EQ(palette->value(PaletteValue::Saturation), 1.0);
    // One undo brings back both tab 1 and saturation 1.6, which the tab change had reset.
    undo.undo();
    EXPECT_EQ(palette->selectedTabIndex(), 1u);
    EXPECT_EQ(palette->value(PaletteValue::Saturation), 1.6);
}

// Apply and the retouch reset need both a value that differs from the defaults and marks on the
// canvas, and the marks come from the start-drawing notification. Applying sends applyRetouch
// before anything else, then sets the values back to their defaults, which leaves no change and
// both buttons disabled.
TEST_F(PaletteValues, RetouchResetAndApplyNeedChangesAndMarks)
{
    palette->selectRetouchMode();
    endEventTurn();
    // Entering the tab gives the retouch exposure 0.25, which the defaults count as a change.
    EXPECT_EQ(palette->value(PaletteValue::ExposureBackground), 0.25);
    EXPECT_EQ(delegate.last("exposureBackground").toDouble(), 0.25);
    EXPECT_TRUE(palette->isHaveRetouchSliderChanges());
    EXPECT_FALSE(button("applyRetouchButton")->isEnabled()) << "no marks yet";
    EXPECT_FALSE(button("resetButton2")->isEnabled());

    delegate.maskCleared = false;
    NotificationCenter::defaultCenter().post(DrawingToolbarController::kStartDrawingRetouch);
    EXPECT_TRUE(button("applyRetouchButton")->isEnabled());
    EXPECT_TRUE(button("resetButton2")->isEnabled());

    delegate.clear();
    click("applyRetouchButton");
    EXPECT_EQ(delegate.names().first(), "applyRetouch");
    EXPECT_EQ(palette->value(PaletteValue::ExposureBackground), 0.0);
    EXPECT_FALSE(palette->isHaveRetouchSliderChanges());
    EXPECT_FALSE(button("applyRetouchButton")->isEnabled());
    EXPECT_FALSE(button("resetButton2")->isEnabled());

    // A retouch value back at its default is no change either.
    palette->setValue(PaletteValue::RedBackground, 1.3);
    EXPECT_TRUE(button("applyRetouchButton")->isEnabled());
    // Red's default is 1.0, so 1.3 enables Apply and going back to 1.0 disables it again.
    palette->setValue(PaletteValue::RedBackground, 1.0);
    EXPECT_FALSE(button("applyRetouchButton")->isEnabled());
}

// The bundled defaults hold one entry for each of the 17 retouch rows, each equal to the row's
// stored value except exposure. fromJson gives no values for text that is not JSON or not an
// object, and reads a non-number field or a missing one as 0.
TEST_F(PaletteValues, RetouchDefaultsComeFromTheResource)
{
    const RetouchDefaultValues& bundled = RetouchDefaultValues::bundled();
    EXPECT_EQ(bundled.values().size(), 17);
    for (PaletteValue which : PaletteValueSpec::retouchResetOrder()) {
        const PaletteValueSpec& spec = PaletteValueSpec::of(which);
        ASSERT_TRUE(bundled.values().contains(spec.fieldName)) << spec.fieldName;
        // Neutral values; exposure's 0 makes the forced 0.25 on entry a change.
        const double neutral = which == PaletteValue::ExposureBackground ? 0.0 : spec.stored;
        EXPECT_EQ(bundled.value(spec.fieldName), float(neutral)) << spec.fieldName;
    }

    EXPECT_TRUE(RetouchDefaultValues::fromJson("not json").values().isEmpty());
    EXPECT_TRUE(RetouchDefaultValues::fromJson("[1, 2]").values().isEmpty());
    const RetouchDefaultValues partial =
        RetouchDefaultValues::fromJson(R"({"_redBackground": 1.5, "_x": "text"})");
    EXPECT_EQ(partial.value("_redBackground"), 1.5f);
    EXPECT_EQ(partial.value("_x"), 0.0f);
    EXPECT_EQ(partial.value("_missing"), 0.0f);

    // Without defaults a reset sets every retouch value to 0 and nothing counts as a change.
    palette->setRetouchDefaults(RetouchDefaultValues());
    palette->resetButtonRetouchClick();
    for (PaletteValue which : PaletteValueSpec::retouchResetOrder())
        EXPECT_EQ(palette->value(which), 0.0) << PaletteValueSpec::of(which).fieldName;
    palette->setValue(PaletteValue::RedBackground, 1.7);
    EXPECT_FALSE(palette->isHaveRetouchSliderChanges());
}

// The press alone requests no cursor. The first move shows a selection cursor on the erase and
// clone brush sliders but not on the retouch opacity slider. By the release, the delegate has been
// asked for the brush cursor only where that cursor was shown.
TEST_F(PaletteValues, DraggingABrushSliderShowsTheBrush)
{
    struct Case {
        const char* slider;
        std::function<void(PaletteValues&)> choose;
        bool cursor;
    };
    const Case cases[] = {
        {"brushSizeSlider", [](PaletteValues&) {}, true},
        {"softnessCloneSlider", [](PaletteValues& t) { t.click("cloneButton"); }, true},
        {"opacityRetouchSlider", [](PaletteValues& t) { t.palette->selectRetouchMode(); }, false},
    };
    for (const Case& c : cases) {
        load();
        c.choose(*this);
        TLSlider* brush = slider(c.slider);
        const QPoint knob = brush->knobFrame().center();
        QTest::mousePress(brush, Qt::LeftButton, Qt::NoModifier, knob);
        EXPECT_EQ(delegate.cursorRequests, 0) << c.slider << ": the press starts the gesture";
        QTest::mouseMove(brush, knob - QPoint(20, 0));
        EXPECT_EQ(brush->selectionCursor().has_value(), c.cursor) << c.slider;
        QTest::mouseRelease(brush, Qt::LeftButton, Qt::NoModifier, knob - QPoint(20, 0));
        EXPECT_EQ(delegate.cursorRequests > 0, c.cursor) << c.slider;
        // Reset by hand so the next case counts from 0; the delegate's clear() empties only the
        // call record.
        delegate.cursorRequests = 0;
    }
}
