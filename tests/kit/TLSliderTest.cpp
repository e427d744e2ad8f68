// The slider: its value model as tables, then presses on the knob, the track and the step
// buttons, the default, typed values and hover.
#include "KitTestSupport.h"

#include "kit/QKTextView.h"
#include "kit/TLSlider.h"
#include "kit/TLSliderGradientView.h"
#include "kit/TLSliderScale.h"
#include "kit/TLSliderValueField.h"
#include "platform/ui/Animation.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// A scale for signed angles from -20 to 20 over a range of 40; the tables expect it to read 5 as
// "+5" and -20 as "-20", and to map each degree d to percent d + 20.
TLSliderScale cropAngleScale()
{
    TLSliderScale scale;
    scale.minValue = -20;
    scale.maxValue = 20;
    scale.maxValueRange = 40;
    return scale;
}

// Builds the event at a position in the widget's own coordinates with the matching global
// position, and sends it synchronously, so the widget has handled it before the next line runs. A
// move names no triggering button but keeps the held buttons, as a drag does; every other type
// names the left button.
void sendMouse(QWidget& widget, QEvent::Type type, QPointF position, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, position, widget.mapToGlobal(position), button, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

void press(QWidget& w, QPointF p)
{
    sendMouse(w, QEvent::MouseButtonPress, p, Qt::LeftButton);
}
void drag(QWidget& w, QPointF p)
{
    // A move with the left button still held, which is what the widget sees during a drag.
    sendMouse(w, QEvent::MouseMove, p, Qt::LeftButton);
}
void release(QWidget& w, QPointF p)
{
    // After a release no button is held any more, so the held-buttons set is empty.
    sendMouse(w, QEvent::MouseButtonRelease, p, Qt::NoButton);
}
void doubleClick(QWidget& w, QPointF p)
{
    // Only the double-click event itself; the tests send the release that follows it on their own.
    sendMouse(w, QEvent::MouseButtonDblClick, p, Qt::LeftButton);
}

// A slider with a value field and minus and plus buttons at its ends, laid out and shown, that
// records each action with the press state it saw. Animations are instant while it lives.
struct SliderFixture {
    // Declared first, so it is built before the window and, since members are destroyed in reverse
    // order, outlives every widget below.
    AnimationScale instant{0}; // knobs jump to their places
    QWidget window;
    // Owned by the window through its Qt parent, so the fixture never deletes it.
    TLSlider* slider = new TLSlider(&window);
    SkinImageView* minus = nullptr;
    SkinImageView* plus = nullptr;
    std::vector<bool> actions; // isChangingContinue() at each action

    SliderFixture()
    {
        window.resize(400, 60);
        // The slider is 300 wide and 20 high; AFreshSliderShowsTheMiddle derives the track from
        // these numbers and the field widths on the next two lines.
        slider->setGeometry(10, 10, 300, 20);
        slider->setValueTextFieldWidthNumber(40.0);
        slider->setNameTextFieldWidthNumber(20.0);
        // The minus button sits at the slider's left end and the plus button at 286, so its right
        // edge meets the slider's 300-point width.
        minus = new SkinImageView(SkinImage::named("slider_minus"), slider);
        minus->setGeometry(0, 3, 14, 14);
        plus = new SkinImageView(SkinImage::named("slider_plus"), slider);
        plus->setGeometry(286, 3, 14, 14);
        slider->setDecreaseButton(minus);
        slider->setIncreaseButton(plus);
        // The idle and pressed images of the plus button; the repeat test reads them to tell
        // whether the button counts as held.
        slider->setIncreaseButtonImageName("slider_plus");
        slider->setIncreaseButtonImageNameSelected("slider_plus_on");
        slider->awakeFromNib();
        // Records the press state at the moment each action fires: in the knob test the first
        // action of a press reads false and the later ones true.
        QObject::connect(slider, &TLSlider::action,
                         [this] { actions.push_back(slider->isChangingContinue()); });
        // Shows the window and waits, so geometry such as the knob frame is real before any event
        // is sent.
        kittest::showAndWait(window);
    }
    // In the slider's coordinates, which is where the helpers send their events.
    QPointF knobCentre() const { return QRectF(slider->knobFrame()).center(); }
    QPointF plusCentre() const { return QRectF(plus->geometry()).center(); }
    // A thirtieth of the range: on the default 0 to 1 range one step is about 0.0333, so 0.5 plus
    // one step is 16/30 and 16 decreases reach 0.
    double step() const { return (slider->maxValue() - slider->minValue()) / 30.0; }
};

} // namespace

TEST(TLSliderScale, ValueTextsInEveryDisplay)
{
    // Each case pairs a scale and a value with the exact text the scale must show.
    struct Case {
        TLSliderScale scale;
        double value;
        const char* text;
    };
    // Without the sign the value reads as a percent, so 0.5 shows "50" and 1.0 shows "100".
    TLSliderScale unsignedScale;
    unsignedScale.showNegativeValue = false;
    // A range of 41 has no whole middle; the table expects 20/41 to read "0" and 1.0 to read
    // "+21".
    TLSliderScale odd;
    odd.maxValueRange = 41;
    TLSliderScale real;
    // Shows the value itself through the printf-style format rather than a range position, so 0.2
    // reads "0.2".
    real.showRealValue = true;
    real.format = "%.1f";
    // A copy of real, so only the format differs; with "%s" the table still expects 3 to read "3".
    TLSliderScale badFormat = real;
    badFormat.format = "%s";
    const Case cases[] = {
        {cropAngleScale(), 0, "0"},
        {cropAngleScale(), 5, "+5"},
        {cropAngleScale(), -20, "-20"},
        {cropAngleScale(), 20, "+20"},
        {TLSliderScale(), 0.5, "0"},
        {unsignedScale, 0.5, "50"},
        {unsignedScale, 1.0, "100"},
        {odd, 20.0 / 41.0, "0"},
        {odd, 1.0, "+21"},
        {real, 0.2, "0.2"},
        {badFormat, 3.0, "3"},
    };
    // The value is streamed into the failure message, so a failing row names itself.
    for (const Case& c : cases)
        EXPECT_EQ(c.scale.text(c.value), c.text) << c.value;
}

TEST(TLSliderScale, PercentsAndValuesRoundTrip)
{
    const TLSliderScale crop = cropAngleScale();
    // Each whole degree must map to percent degrees + 20, so -20 gives 0 and 20 gives 40; passing
    // percent - 20 to valueFromPercent must give the degree back.
    for (int degrees = -20; degrees <= 20; ++degrees) {
        const auto percent = crop.percentFromValue(degrees);
        EXPECT_EQ(percent, degrees + 20);
        EXPECT_DOUBLE_EQ(crop.valueFromPercent(static_cast<double>(percent - 20)), degrees);
    }
    TLSliderScale unsignedScale;
    unsignedScale.showNegativeValue = false;
    // Without the sign valueFromPercent reads 25 as 25 percent of 0 to 1; with it, on the default
    // scale, -10 counts from the middle and gives 0.5 - 0.1 = 0.4.
    EXPECT_DOUBLE_EQ(unsignedScale.valueFromPercent(25), 0.25);
    EXPECT_DOUBLE_EQ(TLSliderScale().valueFromPercent(-10), 0.4);
    TLSliderScale flat;
    // Equal bounds: percentFromValue must answer 0 and knobX must leave the knob at the track's
    // origin, 10, whatever the value.
    flat.maxValue = flat.minValue;
    EXPECT_EQ(flat.percentFromValue(3), 0) << "equal bounds read as 0 instead of dividing by zero";
    EXPECT_DOUBLE_EQ(flat.knobX(3, 10, 200, 14), 10);
}

TEST(TLSliderScale, PointerAndKnobPositions)
{
    const TLSliderScale scale;
    // Pairs of pointer x and expected value on a track at 0, 200 wide, with a 14-wide knob: half
    // the knob, 7, is the lowest usable x, so x 100 gives (100 - 7) / (200 - 14) = 93 / 186 = 0.5,
    // x 193 = 200 - 7 reads 1, and x 250 beyond the track stays at 1.
    const std::pair<double, double> pointer[] = {{0, 0}, {7, 0}, {100, 0.5}, {193, 1}, {250, 1}};
    for (const auto& [x, value] : pointer)
        EXPECT_DOUBLE_EQ(scale.valueForXPosition(x, 0, 200, 14), value) << x;
    // knobX gives the knob's left edge: 20 + 0.5 × (200 - 14) = 113. A value of 7 is held to 1,
    // giving 20 + 186 = 206.
    EXPECT_DOUBLE_EQ(scale.knobX(0.5, 20, 200, 14), 113);
    EXPECT_DOUBLE_EQ(scale.knobX(7, 20, 200, 14), 206) << "held to the maximum";
}

TEST(TLSliderScale, ValueFieldBoundsPerDisplay)
{
    // Builds a scale over 2 to 10 in the chosen display and reads the value field's bounds from
    // the map; a missing key would read as 0.0.
    const auto boundsOf = [](bool real, bool showSign) {
        TLSliderScale scale;
        scale.minValue = 2;
        scale.maxValue = 10;
        scale.showRealValue = real;
        scale.showNegativeValue = showSign;
        const QVariantMap bounds = scale.valueFieldBounds();
        return std::pair(bounds.value("kMinValue").toDouble(),
                         bounds.value("kMaxValue").toDouble());
    };
    // Real display takes its bounds from the scale, -2 to 8 with the sign and the plain 2 to 10
    // without; whole-number display ignores the scale and uses -50 to 50 with the sign or 0 to 100
    // without.
    EXPECT_EQ(boundsOf(true, true), std::pair(-2.0, 8.0));
    EXPECT_EQ(boundsOf(true, false), std::pair(2.0, 10.0));
    EXPECT_EQ(boundsOf(false, true), std::pair(-50.0, 50.0));
    EXPECT_EQ(boundsOf(false, false), std::pair(0.0, 100.0));
}

TEST(TLSlider, AFreshSliderShowsTheMiddle)
{
    SliderFixture f;
    // A new slider sits at 0.5, the middle of the default 0 to 1 range, which the signed display
    // reads as "0".
    EXPECT_DOUBLE_EQ(f.slider->doubleValue(), 0.5);
    EXPECT_FALSE(f.slider->hasDefaultValue());
    EXPECT_EQ(f.slider->valueLabel()->stringValue(), "0");
    ASSERT_NE(f.slider->sliderMarker(), nullptr);
    // Without the sign the marker is hidden, and 0.25 then reads as the percent "25".
    f.slider->setShowNegativeValue(false);
    EXPECT_TRUE(f.slider->sliderMarker()->isHidden());
    f.slider->setDoubleValue(0.25);
    EXPECT_EQ(f.slider->valueLabel()->stringValue(), "25");
    // Track: from the title's width to the value field; the knob's centre follows the value.
    EXPECT_EQ(f.slider->sliderBar()->geometry(), QRect(20, 0, 300 - 40 - 13 - 20, 20));
}

TEST(TLSlider, AKnobPressActsFirstAsANewChangeThenAsItsContinuation)
{
    SliderFixture f;
    const QPointF knob = f.knobCentre();
    // A press on the knob itself, not the track: the knob shows its pressed image until the
    // release.
    press(*f.slider, knob);
    EXPECT_EQ(f.slider->knob()->image().name(), "slider_thumb_on");
    // Both drags move right of the knob's centre, so the value ends above 0.5.
    drag(*f.slider, knob + QPointF(40, 0));
    drag(*f.slider, knob + QPointF(60, 0));
    release(*f.slider, knob + QPointF(60, 0));
    // Four actions: the press reads false, and both drags and the release read true; after the
    // release isChangingContinue is false again.
    EXPECT_EQ(f.actions, (std::vector<bool>{false, true, true, true}));
    EXPECT_GT(f.slider->doubleValue(), 0.5);
    EXPECT_EQ(f.slider->knob()->image().name(), "slider_thumb");
    EXPECT_FALSE(f.slider->isChangingContinue());
}

TEST(TLSlider, ATrackPressJumpsAndActsOnlyAtPressAndRelease)
{
    SliderFixture f;
    // x 40 lies well left of the knob, which starts in the middle, so the press hits the track.
    const QPointF nearStart(40, 10);
    press(*f.slider, nearStart);
    // The press sets the value straight from the pointer's x, and the knob's centre follows it.
    EXPECT_DOUBLE_EQ(f.slider->doubleValue(), f.slider->valueForXPosition(40));
    EXPECT_NEAR(QRectF(f.slider->knobFrame()).center().x(), 40, 1.0)
        << "the knob's centre jumps to the pointer";
    drag(*f.slider, QPointF(120, 10));
    // The drag keeps moving the value but sends no action; only the press (false) and the release
    // (true) do.
    EXPECT_DOUBLE_EQ(f.slider->doubleValue(), f.slider->valueForXPosition(120));
    release(*f.slider, QPointF(120, 10));
    EXPECT_EQ(f.actions, (std::vector<bool>{false, true}));
}

TEST(TLSlider, HoldingPlusRepeatsPausesOffTheButtonAndResumes)
{
    SliderFixture f;
    const double start = f.slider->doubleValue();
    // The press steps once at once and shows the pressed image; QTRY_VERIFY then polls until the
    // repeat has added a second step, the 1e-12 slack covering float sums.
    press(*f.slider, f.plusCentre());
    EXPECT_DOUBLE_EQ(f.slider->doubleValue(), start + f.step()) << "one step at once";
    EXPECT_EQ(f.plus->image().name(), "slider_plus_on");
    QTRY_VERIFY(f.slider->doubleValue() >= start + 2 * f.step() - 1e-12);

    // y 50 lies below the 20-high slider, so the pointer has left the plus button.
    drag(*f.slider, QPointF(150, 50)); // off the button: paused
    const double paused = f.slider->doubleValue();
    EXPECT_EQ(f.plus->image().name(), "slider_plus");
    EXPECT_FALSE(f.slider->isRepeating()) << "no step is due while paused";
    EXPECT_DOUBLE_EQ(f.slider->doubleValue(), paused);

    // Returning onto the button steps once immediately and restarts the repeat.
    drag(*f.slider, f.plusCentre()); // back on: an immediate step, then the repeat
    EXPECT_DOUBLE_EQ(f.slider->doubleValue(), paused + f.step());
    QTRY_VERIFY(f.slider->doubleValue() >= paused + 2 * f.step() - 1e-12);
    release(*f.slider, f.plusCentre());
    EXPECT_FALSE(f.slider->isRepeating()) << "released: no more steps";
    // The repeated steps send no actions of their own.
    EXPECT_EQ(f.actions, (std::vector<bool>{false, true}))
        << "one action at the press, one at the release";
}

TEST(TLSlider, AKeyStepIsOneStepAndStopsAtTheEnds)
{
    SliderFixture f;
    // A step with no button held, as from a key.
    f.slider->increase();
    QTRY_VERIFY(!f.slider->isRepeating()); // the due repeat found no held button
    EXPECT_DOUBLE_EQ(f.slider->doubleValue(), 0.5 + f.step());
    EXPECT_TRUE(f.actions.empty()) << "steps send no action";
    // 0.5 plus one step is 16/30, so 16 decreases reach 0 and the other 24 must leave it there.
    for (int i = 0; i < 40; ++i)
        f.slider->decrease();
    EXPECT_DOUBLE_EQ(f.slider->doubleValue(), 0.0);
}

TEST(TLSlider, DoubleClicksRestoreTheDefault)
{
    SliderFixture f;
    // The title lies below the slider inside the window; double-clicking it is the third way tried
    // here to restore the default.
    auto* title = new TLAttributedTextField(&f.window);
    title->setGeometry(0, 35, 60, 16);
    title->setStringValue("Size");
    f.slider->setSliderTitle(title);
    f.slider->awakeFromNib();
    f.slider->setDefaultValue(0.3);
    f.slider->setDoubleValue(0.8);

    // A double-click whose first click began on the track does nothing.
    const QPointF onKnob = f.knobCentre();
    // onKnob was taken at 0.8; the press at x 60 lies on the track, so it jumps the value and
    // moves the knob away before the double-click.
    const QPointF onTrack(60, 10);
    press(*f.slider, onTrack);
    release(*f.slider, onTrack);
    doubleClick(*f.slider, f.knobCentre());
    release(*f.slider, f.knobCentre());
    // The double-click lands on the knob, but the first click of the pair began on the track, so
    // the default is not restored.
    EXPECT_NE(f.slider->doubleValue(), 0.3);

    // Back at 0.8 the knob is at onKnob again, so both clicks of this pair begin on the knob and
    // the default 0.3 comes back.
    f.slider->setDoubleValue(0.8);
    press(*f.slider, onKnob);
    release(*f.slider, onKnob);
    doubleClick(*f.slider, onKnob);
    release(*f.slider, onKnob);
    EXPECT_DOUBLE_EQ(f.slider->doubleValue(), 0.3);

    f.slider->setDoubleValue(0.9);
    // Cleared so only the title double-click's actions are counted: exactly one, reading false.
    f.actions.clear();
    QTest::mouseDClick(title, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(f.slider->doubleValue(), 0.3);
    EXPECT_EQ(f.actions, std::vector<bool>{false});

    // With kNoDefaultValue set there is nothing to restore, so a title double-click leaves 0.9.
    f.slider->setDefaultValue(TLSlider::kNoDefaultValue);
    f.slider->setDoubleValue(0.9);
    QTest::mouseDClick(title, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(f.slider->doubleValue(), 0.9) << "no default: nothing";
}

TEST(TLSlider, TypedValuesFollowWhileTypingAndAreHeldToTheBoundsAtCommit)
{
    SliderFixture f;
    // Real display over 0 to 10 puts 5 in the middle, and the field shows it as "5".
    f.slider->setShowRealValue(true);
    f.slider->setMinValue(0);
    f.slider->setMaxValue(10);
    f.slider->setDoubleValue(5);
    QKTextView* field = f.slider->valueLabel()->valueTextField();
    EXPECT_EQ(field->string(), "5");
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_TRUE(field->hasFocus());
    // Selecting all first makes the typed text replace "5" rather than extend it.
    field->selectAll();
    QTest::keyClicks(field, "-3"); // the field allows -5 to 5 here
    EXPECT_EQ(field->string(), "-3");
    EXPECT_DOUBLE_EQ(f.slider->doubleValue(), -3) << "kept as typed while typing";
    // x 20 is where the track starts, the 20-point name field width in; -3 lies below the minimum,
    // so the knob is held there while the value is not.
    EXPECT_EQ(f.slider->knob()->x(), 20) << "the knob stops at the start of the track";
    // Return commits: the value is held to 0 and the field is rewritten to match.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(f.slider->doubleValue(), 0) << "held to the minimum at the commit";
    EXPECT_EQ(field->string(), "0");
    EXPECT_FALSE(f.actions.empty());
    // Every action here came from typing, so none reads as a continued press.
    for (const bool continuing : f.actions)
        EXPECT_FALSE(continuing) << "typing is no press";
}

TEST(TLSlider, HoverWhitensTitleAndValueAndRestoresThem)
{
    SliderFixture f;
    auto* title = new TLAttributedTextField(&f.window);
    // A grey title, so its colour after the hover can be checked.
    title->setLabelTextColor(Qt::gray);
    title->setStringValue("Opacity");
    f.slider->setSliderTitle(title);
    f.slider->awakeFromNib();
    // The value label's colour before hovering, to compare after leaving.
    const QColor valueGrey = f.slider->valueLabel()->textColor();
    // An enter event at (5, 5) with its local, scene and global positions.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), f.slider->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(f.slider, &enter);
    EXPECT_EQ(f.slider->valueLabel()->textColor(), QColor(Qt::white));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(f.slider, &leave);
    EXPECT_EQ(f.slider->valueLabel()->textColor(), valueGrey);
    // The title ends at sliderTitleDefaultColor, and the value label at its colour from before the
    // hover.
    EXPECT_EQ(title->textColor(), f.slider->sliderTitleDefaultColor());
}

TEST(TLSliderGradientView, ColoursOrSpectrumOrNothing)
{
    TLSliderGradientView view;
    // No gradient until both ends are set.
    EXPECT_FALSE(view.gradient().has_value());
    view.setStartColor(Qt::black);
    EXPECT_FALSE(view.gradient().has_value()) << "needs both colours";
    view.setEndColor(Qt::white);
    ASSERT_TRUE(view.gradient().has_value());
    EXPECT_EQ(view.gradient()->stops().size(), 2);
    // A list of colours gives one stop per colour and clears the start colour, leaving an invalid
    // QColor.
    view.setColors({Qt::red, Qt::green, Qt::blue});
    ASSERT_TRUE(view.gradient().has_value());
    EXPECT_EQ(view.gradient()->stops().size(), 3);
    EXPECT_FALSE(view.startColor().isValid());
}
