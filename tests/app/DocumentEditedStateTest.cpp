// The document's edited state follows its undo manager: changes, undo and redo count back and
// forth from the saved state, and a change made after undoing past it leaves the document edited
// until the next save.
#include "app/MyDocument.h"

#include "app/TLUndoManager.h"
#include "platform/foundation/UserDefaults.h"
#include "support/TestData.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

namespace {

enum class Step { Change, EmptyGroup, Undo, Redo, Save };

struct StepCase {
    Step step;
    bool edited; // after the step
};

class DocumentEditedState : public ::testing::Test {
protected:
    void perform(Step step)
    {
        TLUndoManager& undo = *document.undoManager();
        switch (step) {
        case Step::Change:
            set(value + 1);
            break;
        case Step::EmptyGroup:
            undo.beginUndoGrouping();
            undo.endUndoGrouping();
            break;
        case Step::Undo:
            undo.undo();
            break;
        case Step::Redo:
            undo.redo();
            break;
        case Step::Save:
            document.updateChangeCount(MyDocument::ChangeType::Cleared);
            break;
        }
        // The turn of the event loop ends, and with it the automatic undo group: the loop runs
        // until the group has closed (one pass of the loop does not promise it).
        const QDeadlineTimer deadline(20000);
        while (undo.groupingLevel() > 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_EQ(undo.groupingLevel(), 0);
    }

    // A change that registers its inverse, so that undo and redo replay each other.
    void set(int newValue)
    {
        document.undoManager()->registerUndo(&target, [this, old = value] { set(old); });
        value = newValue;
    }

    void run(const std::vector<StepCase>& steps)
    {
        for (size_t index = 0; index < steps.size(); ++index) {
            perform(steps[index].step);
            EXPECT_EQ(document.isDocumentEdited(), steps[index].edited) << "after step " << index;
        }
    }

    testsupport::ScratchDir scratch;
    UserDefaults defaults{QString::fromStdString(scratch.file("settings.conf").string())};
    MyDocument document{AppContext{&defaults, {"quorvel"}, nullptr}};
    QObject target;
    int value = 0;
};

TEST_F(DocumentEditedState, UndoAndRedoCountBackToTheSavedState)
{
    using S = Step;
    run({{S::EmptyGroup, false},
         {S::Change, true},
         {S::Change, true},
         {S::Undo, true},
         {S::Undo, false},
         {S::Redo, true},
         {S::Save, false},
         {S::Undo, true},
         {S::Redo, false},
         {S::Redo, true},   // the second change again, past the saved state
         {S::Redo, true}}); // nothing left to redo
}

TEST_F(DocumentEditedState, AChangeAfterUndoingPastTheSaveLeavesNoWayBack)
{
    using S = Step;
    run({{S::Change, true},
         {S::Save, false},
         {S::Undo, true},
         {S::Change, true},
         {S::Undo, true},
         {S::Save, false},
         {S::Change, true}});
}

} // namespace
