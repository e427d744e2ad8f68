// The undo manager carries every undo of the application: grouping, nesting, levels, the disable
// counter, redo registration while undoing, targets that go away, names and notifications.
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UndoSteps.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A value with an undoable setter, the way the application's objects register their steps.
class Counter : public QObject {
public:
    // Holds a reference, so the manager must outlive the counter; the fixture declares undo before
    // counter so that it does.
    explicit Counter(UndoManager& undo) : undo_(undo) {}
    int value = 0;
    // Registers a step that restores the old value before changing it; when undo runs set(old),
    // that call registers again, which is how the redo step comes about.
    void set(int v)
    {
        const int old = value;
        undo_.registerUndo(this, [this, old] { set(old); });
        value = v;
    }

private:
    UndoManager& undo_;
};

// Lets the event loop turn once, which closes the automatic group.
void endEventTurn()
{
    // The tests rely on the automatic group being closed once this returns.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Each test gets a fresh manager with event grouping on, which is why one registration already
// raises the grouping level to 1.
class UndoManagerTest : public ::testing::Test {
protected:
    UndoManager undo;
    Counter counter{undo};
};

// Sets to 1 and 2 in one turn form one step and 3 forms a second, so undo goes 3→2 and then 2→0.
TEST_F(UndoManagerTest, RegistrationsOfOneEventTurnAreOneStep)
{
    counter.set(1);
    counter.set(2);
    EXPECT_EQ(undo.groupingLevel(), 1);
    EXPECT_TRUE(undo.canUndo()) << "an open automatic group can be undone";
    endEventTurn();
    EXPECT_EQ(undo.groupingLevel(), 0);
    counter.set(3);
    endEventTurn();
    EXPECT_EQ(undo.undoCount(), 2);

    undo.undo();
    EXPECT_EQ(counter.value, 2);
    undo.undo();
    EXPECT_EQ(counter.value, 0);
    EXPECT_FALSE(undo.canUndo());
}

// undo() closes the open automatic group itself, so a registration from the same turn can be
// undone at once.
TEST_F(UndoManagerTest, UndoClosesTheOpenAutomaticGroupFirst)
{
    counter.set(5);
    undo.undo();
    EXPECT_EQ(counter.value, 0);
    EXPECT_EQ(undo.groupingLevel(), 0);
    EXPECT_TRUE(undo.canRedo());
}

TEST_F(UndoManagerTest, RedoAfterUndoRestoresAndUndoesAgain)
{
    counter.set(1);
    endEventTurn();
    counter.set(2);
    endEventTurn();

    undo.undo();
    EXPECT_EQ(counter.value, 1);
    EXPECT_TRUE(undo.canRedo());
    undo.redo();
    EXPECT_EQ(counter.value, 2);
    EXPECT_FALSE(undo.canRedo());
    // Redo runs set(2), which registers again, so the undo history is back to two steps.
    EXPECT_EQ(undo.undoCount(), 2) << "redoing registers on the undo history";
    undo.undo();
    undo.undo();
    EXPECT_EQ(counter.value, 0);
    undo.redo();
    undo.redo();
    EXPECT_EQ(counter.value, 2);
}

// After two undos and one redo the second step waits on the redo stack; only a new registration
// made outside undo and redo clears it.
TEST_F(UndoManagerTest, NewRegistrationClearsRedoButRedoingDoesNot)
{
    counter.set(1);
    endEventTurn();
    counter.set(2);
    endEventTurn();
    undo.undo();
    undo.undo();
    undo.redo();
    EXPECT_TRUE(undo.canRedo()) << "the second step can still be redone";
    counter.set(7);
    endEventTurn();
    EXPECT_FALSE(undo.canRedo());
}

// With event grouping off, only explicit begin and end calls make groups; an inner group merges
// into its outer one, and undo runs the calls in reverse order: 3, 2, 1.
TEST_F(UndoManagerTest, NestedGroupsFormOneStepUndoneInReverse)
{
    std::vector<int> order;
    QObject target;
    undo.setGroupsByEvent(false);
    undo.beginUndoGrouping();
    undo.registerUndo(&target, [&] { order.push_back(1); });
    undo.beginUndoGrouping();
    undo.registerUndo(&target, [&] { order.push_back(2); });
    undo.registerUndo(&target, [&] { order.push_back(3); });
    undo.endUndoGrouping();
    EXPECT_EQ(undo.groupingLevel(), 1);
    EXPECT_EQ(undo.undoCount(), 0) << "an inner group is not a step of its own";
    undo.endUndoGrouping();
    EXPECT_EQ(undo.undoCount(), 1);
    undo.undo();
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
}

// The automatic group is already open, so each explicit group nests inside it and the level
// returns to 1, not 0; both sets become one step at the end of the turn.
TEST_F(UndoManagerTest, ExplicitGroupsInsideOneEventTurnJoinTheAutomaticGroup)
{
    undo.beginUndoGrouping();
    counter.set(1);
    undo.endUndoGrouping();
    undo.beginUndoGrouping();
    counter.set(2);
    undo.endUndoGrouping();
    EXPECT_EQ(undo.groupingLevel(), 1);
    endEventTurn();
    EXPECT_EQ(undo.undoCount(), 1);
}

// The open explicit group keeps the level above zero across turns, so nothing is recorded until it
// ends and the next turn closes the automatic group.
TEST_F(UndoManagerTest, GroupSpanningSeveralEventTurnsStaysOneStep)
{
    undo.beginUndoGrouping(); // a drag begins
    counter.set(1);
    endEventTurn();
    counter.set(2);
    endEventTurn();
    EXPECT_EQ(undo.undoCount(), 0);
    undo.endUndoGrouping(); // the drag ends
    endEventTurn();
    EXPECT_EQ(undo.groupingLevel(), 0);
    EXPECT_EQ(undo.undoCount(), 1);
    undo.undo();
    EXPECT_EQ(counter.value, 0);
}

// undo() is refused while an explicit group is open and works once the group is closed.
TEST_F(UndoManagerTest, UndoInsideAnExplicitGroupIsRefused)
{
    undo.setGroupsByEvent(false);
    undo.beginUndoGrouping();
    counter.set(1);
    undo.undo();
    EXPECT_EQ(counter.value, 1);
    undo.endUndoGrouping();
    undo.undo();
    EXPECT_EQ(counter.value, 0);
}

TEST_F(UndoManagerTest, WithoutEventGroupingEachRegistrationOutsideAGroupIsAStep)
{
    undo.setGroupsByEvent(false);
    counter.set(1);
    counter.set(2);
    EXPECT_EQ(undo.groupingLevel(), 0);
    EXPECT_EQ(undo.undoCount(), 2);
}

TEST_F(UndoManagerTest, EmptyGroupsLeaveNoStep)
{
    undo.setGroupsByEvent(false);
    undo.beginUndoGrouping();
    undo.endUndoGrouping();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(undo.undoCount(), 0);
}

// Five steps with three levels drop steps 1 and 2, so undoing all of them stops at 2; then three
// redo steps trimmed to one level leave one.
TEST_F(UndoManagerTest, LevelsDropTheOldestSteps)
{
    undo.setLevelsOfUndo(3);
    for (int v = 1; v <= 5; ++v) {
        counter.set(v);
        endEventTurn();
    }
    EXPECT_EQ(undo.undoCount(), 3);
    while (undo.canUndo())
        undo.undo();
    EXPECT_EQ(counter.value, 2) << "the two oldest steps were dropped";

    undo.setLevelsOfUndo(1);
    EXPECT_EQ(undo.redoCount(), 1) << "lowering the levels trims the redo history too";
}

// Disabling nests as a counter: two disables need two enables, so neither set registers and no
// step exists after the turn.
TEST_F(UndoManagerTest, DisableCounterNeedsAsManyEnables)
{
    undo.disableUndoRegistration();
    undo.disableUndoRegistration();
    counter.set(1);
    undo.enableUndoRegistration();
    EXPECT_FALSE(undo.isUndoRegistrationEnabled());
    counter.set(2);
    undo.enableUndoRegistration();
    EXPECT_TRUE(undo.isUndoRegistrationEnabled());
    endEventTurn();
    EXPECT_FALSE(undo.canUndo());

    undo.enableUndoRegistration(); // unbalanced: ignored, the counter does not go below zero
    undo.disableUndoRegistration();
    EXPECT_FALSE(undo.isUndoRegistrationEnabled());
}

// forward and backward register each other, so each undo leaves a redo step and each redo an undo
// step; the flags are read inside the calls and are false afterwards.
TEST_F(UndoManagerTest, IsUndoingAndIsRedoingDuringTheCalls)
{
    QObject target;
    bool sawUndoing = false, sawRedoing = false;
    // Declared as std::function before assignment so each lambda can capture the other by
    // reference.
    std::function<void()> forward, backward;
    forward = [&] {
        sawUndoing = undo.isUndoing() && !undo.isRedoing();
        undo.registerUndo(&target, backward);
    };
    backward = [&] {
        sawRedoing = undo.isRedoing() && !undo.isUndoing();
        undo.registerUndo(&target, forward);
    };
    undo.registerUndo(&target, forward);
    undo.undo();
    undo.redo();
    EXPECT_TRUE(sawUndoing);
    EXPECT_TRUE(sawRedoing);
    EXPECT_FALSE(undo.isUndoing());
    EXPECT_FALSE(undo.isRedoing());
    EXPECT_TRUE(undo.canUndo());
}

// One step holds calls for two targets; the call of the destroyed target is skipped while the
// counter's call still runs.
TEST_F(UndoManagerTest, StepsOfADestroyedTargetAreSkipped)
{
    auto doomed = std::make_unique<QObject>();
    int calls = 0;
    undo.registerUndo(doomed.get(), [&] { ++calls; });
    counter.set(1);
    endEventTurn();
    doomed.reset();
    undo.undo();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(counter.value, 0) << "the other calls of the step still run";
}

// setActionName names the open group while one is open; the name then moves between the undo and
// redo stacks with its step.
TEST_F(UndoManagerTest, ActionNamesFollowTheSteps)
{
    counter.set(1);
    undo.setActionName("Rotate");
    EXPECT_EQ(undo.undoActionName(), "Rotate");
    endEventTurn();
    counter.set(2);
    endEventTurn();
    undo.setActionName("Crop"); // names the last step when no group is open
    EXPECT_EQ(undo.undoActionName(), "Crop");
    undo.undo();
    EXPECT_EQ(undo.redoActionName(), "Crop");
    EXPECT_EQ(undo.undoActionName(), "Rotate");
    undo.redo();
    EXPECT_EQ(undo.undoActionName(), "Crop");
}

// Removing by target drops that target's calls and any step left empty, so only the step holding
// the counter's call stays.
TEST_F(UndoManagerTest, RemoveAllActionsAndByTarget)
{
    QObject other;
    int otherCalls = 0;
    counter.set(1);
    undo.registerUndo(&other, [&] { ++otherCalls; });
    endEventTurn();
    undo.registerUndo(&other, [&] { ++otherCalls; });
    endEventTurn();
    undo.removeAllActionsWithTarget(&other);
    EXPECT_EQ(undo.undoCount(), 1) << "the step with only the other target is gone";
    undo.undo();
    EXPECT_EQ(otherCalls, 0);
    EXPECT_EQ(counter.value, 0);

    counter.set(4);
    // Clears both stacks and also closes the automatic group opened by set(4).
    undo.removeAllActions();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());
    EXPECT_EQ(undo.groupingLevel(), 0);
}

TEST_F(UndoManagerTest, ChangeNotifications)
{
    QSignalSpy willUndo(&undo, &UndoManager::willUndoChange);
    QSignalSpy didUndo(&undo, &UndoManager::didUndoChange);
    QSignalSpy didRedo(&undo, &UndoManager::didRedoChange);
    QSignalSpy opened(&undo, &UndoManager::didOpenUndoGroup);
    QSignalSpy closed(&undo, &UndoManager::didCloseUndoGroup);
    QSignalSpy checkpoints(&undo, &UndoManager::checkpoint);
    counter.set(1);
    endEventTurn();
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(closed.count(), 1);
    undo.undo();
    undo.redo();
    EXPECT_EQ(willUndo.count(), 1);
    EXPECT_EQ(didUndo.count(), 1);
    EXPECT_EQ(didRedo.count(), 1);
    // Only a lower bound is fixed for checkpoints, not their exact number.
    EXPECT_GE(checkpoints.count(), 4);
}

TEST_F(UndoManagerTest, OnlyClosedGroupsWithRegistrationsOutsideUndoAndRedoRecordSteps)
{
    // Counts steps only when an outermost group closes with registrations made outside undo and
    // redo.
    QSignalSpy recorded(&undo, &UndoManager::didRecordStep);
    counter.set(1);
    EXPECT_EQ(recorded.count(), 0) << "the automatic group is still open";
    endEventTurn();
    EXPECT_EQ(recorded.count(), 1);
    undo.beginUndoGrouping();
    undo.beginUndoGrouping();
    counter.set(2);
    undo.endUndoGrouping();
    EXPECT_EQ(recorded.count(), 1) << "a nested group is no step of its own";
    undo.endUndoGrouping();
    endEventTurn();
    EXPECT_EQ(recorded.count(), 2);
    undo.beginUndoGrouping();
    undo.endUndoGrouping();
    endEventTurn();
    undo.undo();
    undo.redo();
    EXPECT_EQ(recorded.count(), 2) << "empty groups, undo and redo record nothing";
}

TEST_F(UndoManagerTest, RegistrationWithoutTargetIsIgnored)
{
    undo.registerUndo(nullptr, [] {});
    EXPECT_FALSE(undo.canUndo());
}

// With a manager, asOneStep groups both sets into one step and withoutRegistration records none;
// with nullptr the changes just run and, grouping being off, each set becomes its own step.
TEST_F(UndoManagerTest, ChangesRunAsOneStepOrUnrecordedWithOrWithoutAManager)
{
    undo.setGroupsByEvent(false);
    struct Case {
        bool asOneStep;
        bool withManager;
        int steps;
    };
    // Without a manager the changes run as they are: each registration a step of its own.
    const Case cases[] = {{true, true, 1}, {false, true, 0}, {true, false, 2}, {false, false, 2}};
    for (const Case& c : cases) {
        // Resets history and value so each row starts from zero steps.
        undo.removeAllActions();
        counter.value = 0;
        const auto changes = [this] {
            counter.set(1);
            counter.set(2);
        };
        UndoManager* manager = c.withManager ? &undo : nullptr;
        if (c.asOneStep)
            UndoSteps::asOneStep(manager, changes);
        else
            UndoSteps::withoutRegistration(manager, changes);
        SCOPED_TRACE(testing::Message() << c.asOneStep << " " << c.withManager);
        EXPECT_EQ(counter.value, 2) << "the changes ran";
        EXPECT_EQ(undo.undoCount(), c.steps);
        EXPECT_EQ(undo.groupingLevel(), 0);
        // Either helper must leave the grouping level and the disable counter as they were.
        EXPECT_TRUE(undo.isUndoRegistrationEnabled());
    }
}

// The change destroys the manager, so withoutRegistration must not re-enable registration on it
// afterwards; doing so would touch freed memory.
TEST(UndoSteps, AManagerDestroyedByTheChangeIsNotTouchedAfterwards)
{
    auto manager = std::make_unique<UndoManager>();
    UndoSteps::withoutRegistration(manager.get(), [&] { manager.reset(); });
    EXPECT_EQ(manager, nullptr);
}

} // namespace
