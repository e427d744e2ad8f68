// The palette's tools and tabs: which tool the delegate hears is live (and in which order), the
// undo of a tool change, the hand, the keys, and moving between tabs with the retouch question.
#include "PaletteFixture.h"

#include "kit/TLDisablingView.h"

#include <QKeyEvent>

namespace {

// Only these delegate calls enter the tool traces below. Brush, value and mask reports that a tool
// change may also send are filtered out, so each expected trace lists tool messages alone, in the
// order they were sent.
const QStringList kToolMessages = {"setTool",   "setMode", "moveImage",
                                   "eraseMask", "lasso",   "polygonalLasso"};

// Builds an unmodified key press carrying the given text and hands it straight to keyDown, so the
// palette handles it at once, with no focus and no event loop involved; the event lives only for
// the call.
void pressKey(DrawingToolbarController& palette, Qt::Key key, const QString& text)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    palette.keyDown(&event);
}

} // namespace

using PaletteTools = PaletteFixture;

// Each case starts on a freshly loaded palette and runs its preparation before the record is
// cleared. A tool button sends setTool and setMode before the moveImage, eraseMask and lasso
// states. Switching from the lasso to the polygonal one sends no setTool or setMode, and neither
// does taking the hand.
TEST_F(PaletteTools, TheDelegateHearsTheLiveToolInOrder)
{
    struct Case {
        const char* label;
        std::function<void(PaletteTools&)> prepare;
        std::function<void(PaletteTools&)> act;
        QStringList trace;
    };
    const auto nothing = [](PaletteTools&) {};
    const Case cases[] = {
        {"marking brush",
         nothing,
         [](PaletteTools& t) { t.click("drawMaskButton"); },
         {"setTool=5", "setMode=0", "moveImage=false", "eraseMask=false", "lasso=false"}},
        {"unmarking brush",
         nothing,
         [](PaletteTools& t) { t.click("eraseMaskButton"); },
         {"setTool=5", "setMode=0", "moveImage=false", "eraseMask=true", "lasso=false"}},
        {"free lasso",
         nothing,
         [](PaletteTools& t) { t.click("lassoButton"); },
         {"setTool=5", "setMode=0", "moveImage=false", "eraseMask=false", "lasso=true"}},
        {"polygonal lasso",
         [](PaletteTools& t) { t.click("lassoButton"); },
         [](PaletteTools& t) { t.click("poligonalLassoButton"); },
         {"moveImage=false", "eraseMask=false", "polygonalLasso=true"}},
        {"clone stamp",
         nothing,
         [](PaletteTools& t) { t.click("cloneButton"); },
         {"setTool=5", "setMode=1", "moveImage=false", "eraseMask=false", "lasso=false"}},
        {"hand",
         nothing,
         [](PaletteTools& t) { t.palette->setMoveImage(true); },
         {"eraseMask=false", "lasso=false", "moveImage=true"}},
        {"retouch hand button",
         [](PaletteTools& t) { t.palette->selectRetouchMode(); },
         [](PaletteTools& t) { t.click("movingImageRetouchButton"); },
         {"eraseMask=false", "lasso=false", "moveImage=true"}},
        {"retouch unmarking brush",
         [](PaletteTools& t) { t.palette->selectRetouchMode(); },
         [](PaletteTools& t) { t.click("eraseMaskRetouchButton"); },
         {"setTool=5", "setMode=2", "moveImage=false", "eraseMask=true", "lasso=false"}},
    };
    for (const Case& c : cases) {
        load();
        c.prepare(*this);
        // Cleared after the preparation, so messages from load() and from the preparation never
        // enter the trace.
        delegate.clear();
        c.act(*this);
        EXPECT_EQ(delegate.trace(kToolMessages), c.trace) << c.label;
    }
}

// Each tool click registers one undo step. Undoing a step selects the previous tool again and
// resends its messages, here setMode 0 for the lasso. It also registers the opposite step, so two
// undos leave two redos. The second undo returns to the marking brush, the tool a loaded palette
// starts with.
TEST_F(PaletteTools, UndoClicksThePreviousToolAgain)
{
    click("lassoButton");
    click("cloneButton");
    EXPECT_EQ(undo.undoCount(), 2);
    EXPECT_EQ(palette->currentBrushSlider(), slider("brushSizeCloneSlider"));

    undo.undo();
    EXPECT_TRUE(isOn("lassoButton"));
    EXPECT_FALSE(isOn("cloneButton"));
    EXPECT_EQ(delegate.last("setMode").toInt(), 0);
    undo.undo();
    EXPECT_TRUE(isOn("drawMaskButton"));
    EXPECT_FALSE(isOn("lassoButton"));
    EXPECT_EQ(undo.redoCount(), 2) << "each undo registers the opposite step";

    undo.redo();
    EXPECT_TRUE(isOn("lassoButton"));
    EXPECT_EQ(delegate.last("lasso").toBool(), true);
}

// activateCloneIfNeaded resends the clone stamp's setMode only once the stamp is the chosen tool.
// It registers no undo step, neither during the call nor when the event turn ends.
TEST_F(PaletteTools, TheCloneStampComesBackWithThePainter)
{
    palette->activateCloneIfNeaded();
    EXPECT_EQ(delegate.count("setMode"), 0) << "not the chosen tool";
    click("cloneButton");
    EXPECT_FALSE(control<TLDisablingView>("disablingView")->interactionsEnabled())
        << "nothing to erase with the stamp";
    const int steps = undo.undoCount();
    delegate.clear();
    palette->activateCloneIfNeaded();
    EXPECT_EQ(delegate.trace({"setMode"}), QStringList({"setMode=1"}));
    EXPECT_EQ(undo.undoCount(), steps) << "no undo step of its own";
    endEventTurn();
    EXPECT_EQ(undo.undoCount(), steps);
}

// The hand turns every tool button off but remembers the lasso. Setting the hand a second time
// sends nothing, and ending it turns the lasso back on and sends the three states the lasso needs.
TEST_F(PaletteTools, TheHandHidesTheToolUntilItEnds)
{
    click("lassoButton");
    palette->setMoveImage(true);
    for (const char* tool : {"drawMaskButton", "eraseMaskButton", "lassoButton", "cloneButton"})
        EXPECT_FALSE(isOn(tool)) << tool;
    delegate.clear();
    palette->setMoveImage(true);
    EXPECT_TRUE(delegate.calls.empty()) << "no change, no message";

    palette->setMoveImage(false);
    EXPECT_TRUE(isOn("lassoButton"));
    EXPECT_EQ(delegate.trace(kToolMessages),
              QStringList({"moveImage=false", "eraseMask=false", "lasso=true"}));

    // On the retouch tab the hand button shows the hand while it lasts; a brush ends it.
    palette->selectRetouchMode();
    click("movingImageRetouchButton");
    EXPECT_TRUE(palette->moveImage());
    EXPECT_TRUE(isOn("movingImageRetouchButton"));
    EXPECT_FALSE(isOn("drawMaskRetouchButton"));
    click("drawMaskRetouchButton");
    EXPECT_FALSE(palette->moveImage());
    EXPECT_FALSE(isOn("movingImageRetouchButton"));
    EXPECT_TRUE(isOn("drawMaskRetouchButton"));
    EXPECT_EQ(delegate.last("moveImage").toBool(), false);
}

// Each case reloads, selects a tab, clears the record, presses one key and compares the watched
// messages. On the erase and retouch tabs, x switches to the unmarking brush and resends its mode
// and the loaded size of 60; on the adjust tab, and for an unbound key, nothing is sent.
TEST_F(PaletteTools, KeysActOnTheCurrentTab)
{
    struct Case {
        const char* label;
        std::function<void(DrawingToolbarController&)> tab;
        Qt::Key key;
        const char* text;
        QStringList trace;
    };
    const auto erase = [](DrawingToolbarController&) {};
    const auto adjust = [](DrawingToolbarController& p) { p.selectAdjustMode(); };
    const auto retouch = [](DrawingToolbarController& p) { p.selectRetouchMode(); };
    const QStringList watched = {"setMode", "eraseMask", "showMask", "brushSize"};
    // From the loaded size of 60, a bracket step of (400 - 10) / 30 = 13 gives 73 up and 47 down.
    const Case cases[] = {
        {"x on erase", erase, Qt::Key_X, "x", {"setMode=0", "brushSize=60", "eraseMask=true"}},
        {"x on adjust", adjust, Qt::Key_X, "x", {}},
        {"x on retouch", retouch, Qt::Key_X, "x", {"setMode=2", "brushSize=60", "eraseMask=true"}},
        {"slash", erase, Qt::Key_Slash, "/", {"showMask=true"}},
        // One step of the marking brush is a thirtieth of its 10 to 400 range.
        {"right bracket", erase, Qt::Key_BracketRight, "]", {"brushSize=73"}},
        {"left bracket", erase, Qt::Key_BracketLeft, "[", {"brushSize=47"}},
        {"another key", erase, Qt::Key_Q, "q", {}},
    };
    for (const Case& c : cases) {
        load();
        c.tab(*palette);
        delegate.clear();
        pressKey(*palette, c.key, c.text);
        EXPECT_EQ(delegate.trace(watched), c.trace) << c.label;
    }
    // "x" twice returns to the marking brush.
    load();
    pressKey(*palette, Qt::Key_X, "x");
    pressKey(*palette, Qt::Key_X, "x");
    EXPECT_TRUE(isOn("drawMaskButton"));
    EXPECT_FALSE(isOn("eraseMaskButton"));
}

// The mask is shown first so the tab changes can be seen hiding it. Moving to tab 1 sends
// showMask=false, and the later moves to tabs 2 and 0 send no showMask at all while the button
// stays off. Every tab sends setTool 5 and its own mode: 3, 2 and 0 for tabs 1, 2 and 0.
TEST_F(PaletteTools, TabsSendTheirModesAndHideTheMask)
{
    click("showMaskButton");
    EXPECT_EQ(delegate.last("showMask").toBool(), true);
    struct Case {
        unsigned tab;
        qint64 mode;
        QStringList maskMessages;
    };
    const Case cases[] = {{1, 3, {"showMask=false"}}, {2, 2, {}}, {0, 0, {}}};
    for (const Case& c : cases) {
        delegate.clear();
        palette->setSelectedModeIndex(c.tab);
        endEventTurn();
        EXPECT_EQ(palette->selectedTabIndex(), c.tab);
        EXPECT_EQ(delegate.last("setTool").toInt(), 5);
        EXPECT_EQ(delegate.last("setMode").toLongLong(), c.mode) << c.tab;
        EXPECT_EQ(delegate.trace({"showMask"}), c.maskMessages) << c.tab;
        EXPECT_FALSE(isOn("showMaskButton"));
    }
    // Each of the three tab changes is one undo step. Undoing the last returns to tab 2; redoing
    // it comes back to tab 0, with the marking brush and its size slider as the current brush
    // slider.
    EXPECT_EQ(undo.undoCount(), 3);
    undo.undo();
    EXPECT_EQ(palette->selectedTabIndex(), 2u);
    // Back on the erase tab after an undo, the marking brush is its tool again.
    undo.redo();
    EXPECT_TRUE(isOn("drawMaskButton"));
    EXPECT_EQ(palette->currentBrushSlider(), palette->brushSizeSlider());
}

// Runs once with each reply; the fixture's answer is what the question returns. With 1 the
// delegate hears applyRetouch and with 0 it does not. Either way, leaving the tab puts the retouch
// values back, exposureBackground to 0 rather than the 0.25 it gets on entry.
TEST_F(PaletteTools, LeavingRetouchWithChangesAsksAndResetsInTheSameStep)
{
    for (int reply : {0, 1}) {
        load();
        answer = reply;
        delegate.maskCleared = false;
        palette->selectRetouchMode();
        endEventTurn();
        palette->setValue(PaletteValue::SaturationBackground, 1.5);
        endEventTurn();
        ASSERT_TRUE(button("applyRetouchButton")->isEnabled());
        const int stepsBefore = undo.undoCount();
        delegate.clear();

        palette->selectDrawingMode();
        endEventTurn();
        EXPECT_EQ(questions.takeLast(), "Apply Retouch Changes?");
        EXPECT_EQ(delegate.count("applyRetouch"), reply) << reply;
        EXPECT_EQ(palette->value(PaletteValue::SaturationBackground), 1.0) << reply;
        EXPECT_EQ(palette->value(PaletteValue::ExposureBackground), 0.0) << reply;
        EXPECT_DOUBLE_EQ(slider("saturationBackgroundSlider")->doubleValue(), 1.0);

        if (reply == 0) {
            EXPECT_EQ(undo.undoCount(), stepsBefore + 1) << "the switch and the reset are one step";
            // Undoing that single step restores both the tab and the 1.5, moves the slider back
            // and resends the value to the delegate.
            undo.undo();
            EXPECT_EQ(palette->selectedTabIndex(), 2u);
            EXPECT_EQ(palette->value(PaletteValue::SaturationBackground), 1.5);
            EXPECT_DOUBLE_EQ(slider("saturationBackgroundSlider")->doubleValue(), 1.5);
            EXPECT_EQ(delegate.last("saturationBackground").toDouble(), 1.5);
            EXPECT_TRUE(questions.isEmpty()) << "no question while undoing";
        }
    }
}

// The delegate given to the palette is destroyed right away, and the palette is expected to drop
// the pointer by itself. delegate() then reads null, and the clicks, the tab change and the value
// change that follow must run without calling it while still changing the palette's own state.
TEST_F(PaletteTools, AGoneDelegateIsNeverCalled)
{
    auto gone = std::make_unique<RecordingPaletteDelegate>();
    palette->setDelegate(gone.get());
    gone.reset();
    EXPECT_EQ(palette->delegate(), nullptr);
    click("lassoButton");
    click("eraseButton");
    palette->setSelectedModeIndex(DrawingToolbarController::RetouchTab);
    palette->setValue(PaletteValue::RedBackground, 1.5);
    EXPECT_TRUE(isOn("drawMaskRetouchButton"));
    EXPECT_EQ(palette->value(PaletteValue::RedBackground), 1.5);
}
