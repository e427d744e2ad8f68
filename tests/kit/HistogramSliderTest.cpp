// The histogram slider: clamps of the three knobs as a table, and drags.
#include "KitTestSupport.h"

#include "kit/HistogramSlider.h"
#include "kit/HistogramView.h"
#include "platform/ui/Animation.h"

#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

using Knob = HistogramSlider::Knob;
// The table's numbers follow from a 300-point slider whose right knob's resting x is 278, so the
// knob is 22 points wide and values run over the 278 points left of it.
constexpr double w = HistogramSlider::kKnobWidth;

// Delivers the event synchronously at a point in widget coordinates. A press or release names the
// left button as its cause, and a move names none. The buttons argument gives the held state, so a
// move sent with Qt::LeftButton reads as a drag.
void sendMouse(QWidget& widget, QEvent::Type type, QPointF position, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, position, widget.mapToGlobal(position), button, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

// Drags from a knob's centre to x.
void dragKnob(HistogramSlider& slider, SkinImageView* knob, double x)
{
    // Starting at the knob's centre makes the press land on the knob itself, so the slider selects
    // it instead of treating the press as a miss.
    const QPointF start = QRectF(knob->geometry()).center();
    sendMouse(slider, QEvent::MouseButtonPress, start, Qt::LeftButton);
    sendMouse(slider, QEvent::MouseMove, QPointF(x, start.y()), Qt::LeftButton);
    sendMouse(slider, QEvent::MouseButtonRelease, QPointF(x, start.y()), Qt::NoButton);
}

} // namespace

TEST(HistogramSlider, ClampsTable)
{
    // A 300-point slider (unless given); the outer knobs at 0 and 278.
    struct Case {
        Knob knob;
        double x, leftX, rightX, expected;
        const char* what;
        double width = 300;
    };
    const Case cases[] = {
        {Knob::Left, -50, 0, 278, 0.0, "left end"},
        {Knob::Left, 150, 0, 278, 139.0 / 278.0, "in the middle"},
        {Knob::Left, 290, 0, 278, 245.0 / 278.0, "stops one knob width before the right knob"},
        {Knob::Right, 0, 100, 278, 133.0 / 278.0, "stops two knob widths after the left knob"},
        {Knob::Right, 400, 0, 278, 1.0, "right end"},
        {Knob::Centre, 0, 0, 278, 0.1, "never on the left knob"},
        {Knob::Centre, 300, 0, 278, 0.9, "never on the right knob"},
        {Knob::Centre, 150, 0, 278, 139.0 / 278.0, "between"},
        // 40 points leave no room between the knobs: the left one stays at its end.
        {Knob::Left, 20, 0, 18, 0.0, "a narrow slider keeps the bounds in order", 40},
    };
    // Each case calls the static mapping directly, so no widget is needed. x is the pointer
    // position: in the middle case, 150 less half a knob (11) gives 139 of the 278 usable points.
    for (const Case& c : cases)
        EXPECT_NEAR(HistogramSlider::valueForX(c.knob, c.x, w, c.width, c.leftX, c.rightX),
                    c.expected, 1e-12)
            << c.what;
    // Values map back to left edges: 0.25 × 278 = 69.5 and 0.75 × 278 = 208.5. The centre value is
    // a fraction of the span between the outer knobs: 69.5 + 0.5 × 139 = 139.
    const auto x = HistogramSlider::knobPositions(0.25, 0.75, 0.5, w, 300);
    EXPECT_DOUBLE_EQ(x.left, 69.5);
    EXPECT_DOUBLE_EQ(x.right, 208.5);
    EXPECT_DOUBLE_EQ(x.centre, 139.0);
}

TEST(HistogramSlider, DraggingKeepsTheKnobsApartAndTheCentreInProportion)
{
    // Keeps the animation scale at zero while this object lives, so knob geometry can be read
    // straight after each drag.
    AnimationScale instant(0);
    HistogramView view(QSize(300, 216), nullptr);
    HistogramSlider& slider = *view.histogramSlider();
    // The slider fills the bottom third of the 216-point view: 144 + 72 = 216.
    EXPECT_EQ(slider.geometry(), QRect(0, 144, 300, 72));
    EXPECT_EQ(slider.centerKnob()->x(), 139);

    // Dragging the left knob past the right one stops it 33 points short, the same gap as the
    // table's 245 against 278.
    dragKnob(slider, slider.leftKnob(), 295);
    EXPECT_EQ(slider.rightKnob()->x() - slider.leftKnob()->x(), 33)
        << "one and a half widths apart";
    EXPECT_EQ(slider.selectedKnob(), nullptr) << "released";
    dragKnob(slider, slider.leftKnob(), 0);
    EXPECT_DOUBLE_EQ(slider.leftKnobValue(), 0.0);

    // The pointer at 299 would map near the top, but the centre value is clamped to 0.9, as in the
    // table.
    dragKnob(slider, slider.centerKnob(), 299);
    EXPECT_DOUBLE_EQ(slider.centerKnobValue(), 0.9);
    const double fraction = slider.centerKnobValue();
    // Moving the right knob must carry the centre knob along, so that it stays at the same
    // fraction of the new span, within a point for rounding.
    dragKnob(slider, slider.rightKnob(), 150);
    const double span = slider.rightKnob()->x() - slider.leftKnob()->x();
    EXPECT_NEAR(slider.centerKnob()->x(), slider.leftKnob()->x() + span * fraction, 1.0);
}

TEST(HistogramSlider, MissesAndPropertiesMoveNothing)
{
    AnimationScale instant(0);
    HistogramView view(QSize(300, 216), nullptr);
    HistogramSlider& slider = *view.histogramSlider();
    const QRect left = slider.leftKnob()->geometry();
    // A press at x 80 and y 10 misses every knob, so nothing is selected and the following move
    // drags nothing.
    sendMouse(slider, QEvent::MouseButtonPress, QPointF(80, 10), Qt::LeftButton);
    EXPECT_EQ(slider.selectedKnob(), nullptr);
    sendMouse(slider, QEvent::MouseMove, QPointF(200, 10), Qt::LeftButton);
    sendMouse(slider, QEvent::MouseButtonRelease, QPointF(200, 10), Qt::NoButton);
    EXPECT_EQ(slider.leftKnob()->geometry(), left);
    // Setting a value only stores it. The knob geometry is not laid out again until the next drag.
    slider.setLeftKnobValue(0.5);
    EXPECT_EQ(slider.leftKnob()->geometry(), left) << "values move the knobs only at the next drag";
}
