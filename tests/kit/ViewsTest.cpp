// The background views' behaviour: clicks, drops, the disabling cover, the scroller.
#include "KitTestSupport.h"

#include "kit/QKDropView.h"
#include "kit/QKView.h"
#include "kit/SkinFont.h"
#include "kit/TLAttributedTextField.h"
#include "kit/TLDisablingView.h"
#include "kit/TLDrawingToolbarLineView.h"
#include "kit/TLScroller.h"
#include "kit/TLTextFieldCell.h"
#include "platform/ui/Animation.h"

#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using kittest::NotificationCounter;

namespace {

// Answers whether it can read a drop with canRead, and counts how often it was asked and how often
// it read.
class FakeReader : public PasteboardReader {
public:
    bool canRead = true;
    // mutable because canReadDataFromPasteboard is const but still counts.
    mutable int asked = 0;
    int reads = 0;
    bool canReadDataFromPasteboard(const QMimeData&) const override
    {
        ++asked;
        return canRead;
    }
    void readDataFromPasteboard(const QMimeData&) override { ++reads; }
};

// answers decides whether the field hands a double-click to this delegate; doubleClicks counts
// those it got.
class DoubleClickTaker : public TLAttributedTextFieldDelegate {
public:
    bool answers = true;
    int doubleClicks = 0;
    bool answersDoubleClickFromTextField() const override { return answers; }
    void doubleClickFromTextField(TLAttributedTextField*) override { ++doubleClicks; }
};

} // namespace

// A click on a bare view posts CloseCompareIfNeed once; with no focus policy the click cannot take
// the keyboard focus.
TEST(QKView, AClickPostsCloseCompareIfNeedAndGoesNoFurther)
{
    QWidget parent;
    parent.resize(100, 100);
    auto* view = new QKView(&parent);
    view->setGeometry(0, 0, 50, 50);
    NotificationCounter posts("CloseCompareIfNeed");
    QTest::mouseClick(view, Qt::LeftButton);
    EXPECT_EQ(posts.count(), 1);
    EXPECT_EQ(view->focusPolicy(), Qt::NoFocus);
}

TEST(QKDropView, AcceptsACopyOnlyWhenTheDelegateCanReadAndTheSourceAllowsCopying)
{
    // Each case sets whether a delegate exists, whether it can read, and what the source allows,
    // against the action the view must answer on entering.
    struct Case {
        bool hasDelegate;
        bool canRead;
        Qt::DropActions allowed;
        Qt::DropAction expected;
    };
    // Only a delegate that can read and a source that allows copying give a copy. The second case
    // shows that prepare and perform ignore the allowed actions: with Move only, entering is
    // refused, yet both still succeed and read once.
    const Case cases[] = {
        {true, true, Qt::CopyAction | Qt::MoveAction, Qt::CopyAction},
        {true, true, Qt::MoveAction, Qt::IgnoreAction},
        {true, false, Qt::CopyAction, Qt::IgnoreAction},
        {false, true, Qt::CopyAction, Qt::IgnoreAction},
    };
    QMimeData data;
    // One drop shared by all cases; each case has a fresh view and reader, so reads counts that
    // case alone.
    data.setUrls({QUrl::fromLocalFile("/tmp/photo.jpg")});
    for (const Case& c : cases) {
        QKDropView view;
        FakeReader reader;
        reader.canRead = c.canRead;
        if (c.hasDelegate)
            view.setDelegate(&reader);
        EXPECT_EQ(view.draggingEntered(data, c.allowed), c.expected);
        EXPECT_EQ(view.prepareForDragOperation(data), c.hasDelegate && c.canRead);
        EXPECT_EQ(view.performDragOperation(data), c.hasDelegate && c.canRead);
        EXPECT_EQ(reader.reads, c.hasDelegate && c.canRead ? 1 : 0);
    }
}

TEST(QKDropView, DragEventsFollowTheDelegate)
{
    // The same rules through real Qt drag events rather than direct calls.
    QKDropView view;
    view.resize(80, 80);
    FakeReader reader;
    view.setDelegate(&reader);
    QMimeData data;
    data.setText("x");
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &enter);
    // Entering with a reader that can read accepts the drag as a copy, and the drop then reads
    // once.
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(reader.reads, 1);

    // The same reader refusing makes the next enter go unaccepted.
    reader.canRead = false;
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST(TLDisablingView, TheCoverSwallowsClicksAndStillPostsCloseCompare)
{
    // Animations are instant, so the panel's opacity reaches its target as soon as a call returns.
    AnimationScale instant(0);
    TLDisablingView panel;
    panel.resize(120, 40);
    panel.setDisablingAlpha(0.4);
    auto* button = new QPushButton("Go", &panel);
    button->setGeometry(10, 10, 60, 20);
    QSignalSpy clicked(button, &QPushButton::clicked);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));

    // Disabling adds a cover filling the panel and dims the panel to the disabling alpha, 0.4.
    panel.setEnableInteractions(false);
    ASSERT_NE(panel.coverView(), nullptr);
    EXPECT_EQ(panel.coverView()->geometry(), panel.rect());
    EXPECT_DOUBLE_EQ(Animation::opacity(&panel), 0.4);
    NotificationCounter posts("CloseCompareIfNeed");
    // The cover sits on top at (20, 20), inside the button's frame, so the click reaches the
    // cover: the button stays unclicked and the cover posts CloseCompareIfNeed.
    QWidget* hit = panel.childAt(20, 20);
    EXPECT_EQ(hit, panel.coverView());
    QTest::mouseClick(hit, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(posts.count(), 1);

    // Disabling again replaces the cover; a child added later stays under it.
    QPointer<QKView> firstCover = panel.coverView();
    // Disabling again deletes the old cover, which the QPointer shows as null.
    panel.disableInteractions();
    EXPECT_TRUE(firstCover.isNull());
    auto* late = new QPushButton("Late", &panel);
    late->setGeometry(80, 10, 30, 20);
    late->show();
    // A button added and shown after disabling still sits under the new cover.
    EXPECT_EQ(panel.childAt(90, 20), panel.coverView());

    // Enabling removes the cover and restores full opacity, and the button takes clicks again.
    panel.setEnableInteractions(true);
    EXPECT_EQ(panel.coverView(), nullptr);
    EXPECT_DOUBLE_EQ(Animation::opacity(&panel), 1.0);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

TEST(TLDrawingToolbarLineView, IsDarkGrey)
{
    TLDrawingToolbarLineView line;
    // The line's background is grey with all three channels at 0.18.
    EXPECT_EQ(line.backgroundColor(), QColor::fromRgbF(0.18f, 0.18f, 0.18f));
}

TEST(TLScroller, ReportsThirteenWhileItsOwnFrameIsTwentySeven)
{
    // The reported width is 13 for the default and for control size 1, while the widget itself is
    // 27 thick either way; the orientation passed in decides isHorizontal.
    EXPECT_DOUBLE_EQ(TLScroller::scrollerWidth(), 13.0);
    EXPECT_DOUBLE_EQ(TLScroller::scrollerWidthForControlSize(1), 13.0);
    TLScroller vertical(Qt::Vertical);
    vertical.resize(27, 200);
    EXPECT_EQ(vertical.width(), 27);
    EXPECT_FALSE(vertical.isHorizontal());
    TLScroller horizontal(Qt::Horizontal);
    horizontal.resize(200, 27);
    EXPECT_EQ(horizontal.height(), 27);
    EXPECT_TRUE(horizontal.isHorizontal());
}

TEST(TLScroller, TheKnobFollowsTheValueAndDragsIt)
{
    TLScroller scroller(Qt::Horizontal);
    scroller.resize(200, 27);
    // A range of 0 to 100 with a page of 100: the knob covers half the 200-point track, 100 wide,
    // at x 0 for value 0 and x 100 for value 100.
    scroller.setRange(0, 100);
    scroller.setPageStep(100);
    EXPECT_EQ(scroller.knobRect(), QRectF(0, 0, 100, 27));
    scroller.setValue(100);
    EXPECT_EQ(scroller.knobRect(), QRectF(100, 0, 100, 27));
    // Dragging 50 points left over the knob's 100 points of travel takes 50 off the 100-unit
    // range, leaving 50.
    QTest::mousePress(&scroller, Qt::LeftButton, {}, QPoint(150, 13));
    QTest::mouseMove(&scroller, QPoint(100, 13));
    QTest::mouseRelease(&scroller, Qt::LeftButton, {}, QPoint(100, 13));
    EXPECT_EQ(scroller.value(), 50);
    // An empty range shows no knob.
    scroller.setRange(0, 0);
    EXPECT_TRUE(scroller.knobRect().isEmpty());
}

TEST(TLAttributedTextField, ShowsTranslationsOrTheKeyWithAShadow)
{
    TLAttributedTextField field;
    field.resize(200, 20);
    // An empty field after awakeFromNib builds no text.
    field.awakeFromNib();
    EXPECT_TRUE(field.stringValue().isEmpty());
    EXPECT_FALSE(field.isTextBuilt()); // an empty field is left alone
    // A known key shows its translation with a shadow; an unknown key is shown as it stands.
    field.setStringValue("AmazingFact");
    EXPECT_EQ(field.stringValue(), "Did you know?");
    EXPECT_TRUE(field.attributedStringValue().shadow.has_value());
    field.setStringValue("kNoSuchKeyAnywhere");
    EXPECT_EQ(field.stringValue(), "kNoSuchKeyAnywhere");

    TLAttributedTextField plain;
    // Turning the shadow off and the underline on shows in the built text.
    plain.setNoNeedShadow(true);
    plain.setUnderlineText(true);
    plain.setStringValue("Plain");
    EXPECT_FALSE(plain.attributedStringValue().shadow.has_value());
    EXPECT_TRUE(plain.attributedStringValue().underline);
}

TEST(TLAttributedTextField, TextColourRecoloursOnlyBuiltText)
{
    TLAttributedTextField field;
    // A colour set before there is any text adds none; once text is built, the colour recolours it
    // and the shadow stays.
    field.setTextColor(Qt::red);
    EXPECT_TRUE(field.stringValue().isEmpty());
    field.setStringValue("Title");
    field.setTextColor(Qt::red);
    EXPECT_EQ(field.attributedStringValue().color, QColor(Qt::red));
    EXPECT_TRUE(field.attributedStringValue().shadow.has_value());
}

TEST(TLAttributedTextField, SideLinesOnlyWhenThereIsRoom)
{
    StyledText caption;
    caption.font = SkinFont::font(TLAttributedTextField::kDefaultPointSize);
    caption.text = "Caption";
    // The caption's width on one unlimited line, in the field's default font.
    const double natural = caption.widthForHeight(StyledText::kUnlimited);
    struct Case {
        int fieldWidth;
        int expectedLines;
    };
    // A field just 4 points wider than its text leaves lines of length 0: none are drawn.
    for (const Case c : {Case{120, 2}, Case{int(std::ceil(natural)) + 4, 0}}) {
        TLAttributedTextField field;
        // Centred text with side lines, set raw before awakeFromNib builds the field.
        field.resize(c.fieldWidth, 20);
        field.setAlignment(Qt::AlignHCenter);
        field.setDrawHorizontalLine(true);
        field.setRawStringValue(caption.text);
        field.awakeFromNib();
        // The lines are children named "horizontalLine"; a field with room gets two, one on each
        // side.
        const auto lines = field.findChildren<QKView*>("horizontalLine");
        ASSERT_EQ(int(lines.size()), c.expectedLines) << c.fieldWidth;
        if (c.expectedLines == 2) {
            const double w = field.textSize().width();
            // Each line is half the spare width, rounded, less 2: for a text 50 wide in a 120
            // field, round(70 / 2) - 2 = 33, so the left line is 33 × 1 at y 9 and the right
            // starts near 50 + 33 + 4 = 87.
            const int length = int(std::round(float((c.fieldWidth - w) / 2))) - 2;
            EXPECT_EQ(lines[0]->geometry(), QRect(0, 9, length, 1));
            EXPECT_NEAR(lines[1]->geometry().x(), w + length + 4, 1.0);
        }
    }
}

TEST(TLAttributedTextField, DoubleClicksGoToADelegateThatTakesThem)
{
    TLAttributedTextField field;
    field.resize(100, 20);
    field.setStringValue("Radius");
    DoubleClickTaker taker;
    field.setTextFieldDelegate(&taker);
    // A delegate that answers true gets the double-click; once it answers false it gets none.
    QTest::mouseDClick(&field, Qt::LeftButton);
    EXPECT_EQ(taker.doubleClicks, 1);
    taker.answers = false;
    QTest::mouseDClick(&field, Qt::LeftButton);
    EXPECT_EQ(taker.doubleClicks, 1);
    {
        // A delegate destroyed while set: the field's pointer goes back to null, as the next check
        // shows.
        DoubleClickTaker gone;
        field.setTextFieldDelegate(&gone);
    }
    EXPECT_EQ(field.textFieldDelegate(), nullptr);
    QTest::mouseDClick(&field, Qt::LeftButton); // must not call the destroyed delegate
}

TEST(TLTextFieldCell, CentresShortTextVertically)
{
    StyledText text;
    text.font = SkinFont::font(12);
    text.text = "Row";
    const double height = text.heightForWidth(100);
    // Text shorter than the bounds is centred: its own height, starting half the spare height
    // below 10.
    const QRectF centred = TLTextFieldCell::titleRectForBounds(QRectF(0, 10, 100, 40), text);
    EXPECT_DOUBLE_EQ(centred.height(), height);
    EXPECT_DOUBLE_EQ(centred.y(), 10 + (40 - height) / 2);
    // Bounds lower than the text come back unchanged.
    const QRectF tight(0, 0, 100, height / 2);
    EXPECT_EQ(TLTextFieldCell::titleRectForBounds(tight, text), tight);
}
