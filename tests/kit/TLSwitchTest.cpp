// The segmented switch: snapping on release, one action per release, titles and markers.
#include "KitTestSupport.h"

#include "kit/TLSwitch.h"
#include "platform/ui/Animation.h"

#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds and sends a mouse event synchronously at a position in the control's coordinates; a move
// names no triggering button but keeps the held ones.
void sendMouse(QWidget& widget, QEvent::Type type, QPointF position, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, position, widget.mapToGlobal(position), button, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

struct SwitchFixture {
    // Animations run instantly while the fixture lives, so the knob stands at its final place when
    // a call returns.
    AnimationScale instant{0};
    QWidget window;
    // Owned by the window through its Qt parent; events reach it directly through sendEvent.
    TLSwitch* control = new TLSwitch(&window);
    int actions = 0;

    // With no count the switch keeps its own segment count; a number is passed on and may be
    // adjusted, as the test with 1 segment shows.
    explicit SwitchFixture(std::optional<int> segments = std::nullopt)
    {
        window.resize(300, 80);
        control->setGeometry(20, 20, 180, 34);
        control->setSegmentsCountNumber(segments);
        control->awakeFromNib();
        // Connects through TLSlider's signal and counts each action the switch sends.
        QObject::connect(control, &TLSlider::action, [this] { ++actions; });
    }
    // Drags the knob to where the value is and lets go; the actions the release sent.
    int dragKnobTo(double value)
    {
        // The pointer x for the value: half the knob's width plus value times the spacing between
        // segments. With 3 segments on this 180-wide control, value 1 lands at 90 whatever the
        // knob's width.
        const QPointF knob = QRectF(control->knobFrame()).center();
        const double knobWidth = control->knob()->width();
        const double x = knobWidth / 2.0 +
                         value * (control->width() - knobWidth) / (control->segmentCount() - 1);
        sendMouse(*control, QEvent::MouseButtonPress, knob, Qt::LeftButton);
        sendMouse(*control, QEvent::MouseMove, QPointF(x, knob.y()), Qt::LeftButton);
        // While dragging, the value follows the pointer unsnapped.
        EXPECT_NEAR(control->doubleValue(), value, 1e-9);
        // Counts from here, so only the release's actions are returned.
        const int before = actions;
        sendMouse(*control, QEvent::MouseButtonRelease, QPointF(x, knob.y()), Qt::NoButton);
        return actions - before;
    }
    // Indices of the title labels whose text colour is white, the selected look.
    std::vector<int> whiteTitles() const
    {
        std::vector<int> white;
        for (int i = 0; i < control->segmentsTitlesLabels().size(); ++i)
            if (control->segmentsTitlesLabels()[i]->palette().color(QPalette::WindowText) ==
                QColor(Qt::white))
                white.push_back(i);
        return white;
    }
};

} // namespace

TEST(TLSwitch, SnappingTable)
{
    // Each value rounds to the nearest segment, and halves go to the even one: 0.5 to 0, 1.5 and
    // 2.5 to 2, 3.5 to 4.
    const std::pair<double, std::uint64_t> cases[] = {
        {0.0, 0}, {0.4, 0}, {0.5, 0}, {0.6, 1}, {1.4, 1},
        {1.5, 2}, {1.6, 2}, {2.0, 2}, {2.5, 2}, {3.5, 4},
    };
    for (const auto& [value, segment] : cases)
        EXPECT_EQ(TLSwitch::snappedSegment(value), segment) << value;
}

TEST(TLSwitch, ReleasingSnapsWithOneActionEach)
{
    SwitchFixture f;
    // The same rounding after a real drag, each release sending one action and setting the value
    // to the whole segment.
    const std::pair<double, std::uint64_t> releases[] = {{1.4, 1}, {1.6, 2}, {0.5, 0}, {1.5, 2}};
    for (const auto& [value, segment] : releases) {
        EXPECT_EQ(f.dragKnobTo(value), 1) << value;
        EXPECT_EQ(f.control->selectedSegment(), segment) << value;
        EXPECT_DOUBLE_EQ(f.control->doubleValue(), static_cast<double>(segment)) << value;
    }
    // A release after a press that hit nothing announces the segment once, too.
    f.control->setGeometry(20, 20, 180, 60);
    // The control is now 60 high, so (90, 59) lies inside it at its bottom edge; the press there
    // sends no action and the release sends one.
    const QPointF below(90, 59);
    f.actions = 0;
    sendMouse(*f.control, QEvent::MouseButtonPress, below, Qt::LeftButton);
    EXPECT_EQ(f.actions, 0);
    sendMouse(*f.control, QEvent::MouseButtonRelease, below, Qt::NoButton);
    EXPECT_EQ(f.actions, 1);
}

TEST(TLSwitch, SelectingASegmentMovesTheKnobAndWhitensItsTitle)
{
    SwitchFixture f;
    // The default switch has three titled segments.
    EXPECT_EQ(f.control->segmentsTitles(), (QStringList{"Normal", "High", "Highest"}));
    EXPECT_EQ(f.control->segmentsTitlesLabels().size(), 3);
    f.control->setSelectedSegment(2);
    // The last segment puts the knob's right edge at the control's right edge and the first puts
    // its left edge at 0; each time only that segment's title is white.
    EXPECT_EQ(f.control->knob()->x() + f.control->knob()->width(), f.control->width())
        << "at the right end";
    EXPECT_EQ(f.whiteTitles(), std::vector<int>{2});
    f.control->setSelectedSegment(0);
    EXPECT_EQ(f.control->knob()->x(), 0);
    EXPECT_EQ(f.whiteTitles(), std::vector<int>{0});
}

TEST(TLSwitch, SurplusSegmentsHaveMarkersButNoTitles)
{
    // Four segments over three titles: the value runs 0 to 3, and segment 3 has no title to
    // whiten.
    SwitchFixture f(4);
    EXPECT_EQ(f.control->segmentCount(), 4);
    EXPECT_DOUBLE_EQ(f.control->maxValue(), 3.0);
    EXPECT_EQ(f.control->segmentsTitlesLabels().size(), 3);
    f.control->setSelectedSegment(3);
    EXPECT_TRUE(f.whiteTitles().empty());
}

TEST(TLSwitch, HasAtLeastTwoSegmentsAndNoDefault)
{
    // A count of 1 is raised to 2, so the value runs 0 to 1.
    SwitchFixture f(1);
    EXPECT_EQ(f.control->segmentCount(), 2);
    EXPECT_DOUBLE_EQ(f.control->maxValue(), 1.0);
    f.dragKnobTo(1.0);
    EXPECT_EQ(f.control->selectedSegment(), 1u);
    const QPointF knob = QRectF(f.control->knobFrame()).center();
    // The switch has no default to restore, so a double-click on the knob leaves segment 1.
    sendMouse(*f.control, QEvent::MouseButtonDblClick, knob, Qt::LeftButton);
    sendMouse(*f.control, QEvent::MouseButtonRelease, knob, Qt::NoButton);
    EXPECT_EQ(f.control->selectedSegment(), 1u) << "a double-click changes nothing";
}
