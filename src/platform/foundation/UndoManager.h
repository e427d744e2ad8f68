#pragma once
// The undo history of a document. Callers register the inverse of each change as a closure on a
// target object; the closures registered in one group are undone together, last first.
//
//   undoManager.registerUndo(this, [this, old = image_] { setImage(old); });
//   undoManager.setActionName(tr_key("Rotate"));
//
// - Grouping: with groupsByEvent (the default) the first registration outside a group opens a
//   group that closes at the end of the event-loop turn; beginUndoGrouping/endUndoGrouping nest,
//   and only the outermost group is one step of the history.
// - A target that has been destroyed is skipped when its step is undone or redone.
// - While undoing, registrations go to the redo history; while redoing, to the undo history; any
//   other registration clears the redo history.
// - levelsOfUndo (0 = no limit) drops the oldest steps; a disable counter suspends registration.
// - Used on the main thread only.
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class UndoManager : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    explicit UndoManager(QObject* parent = nullptr);
    ~UndoManager() override;

    // Records inverse as the undo of a change made to target (which must not be null). Ignored
    // while registration is disabled.
    void registerUndo(QObject* target, Action inverse);

    void beginUndoGrouping();
    void endUndoGrouping();
    int groupingLevel() const;
    bool groupsByEvent() const { return groupsByEvent_; }
    void setGroupsByEvent(bool on) { groupsByEvent_ = on; }

    int levelsOfUndo() const { return levels_; }
    void setLevelsOfUndo(int levels);

    // A counter: registration is enabled again after as many enables as disables.
    void disableUndoRegistration();
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const { return disabled_ == 0; }

    bool canUndo() const;
    bool canRedo() const;
    // Closes an automatic group still open, then undoes the last step. Does nothing (with a
    // warning) while an explicit group is open or while undoing or redoing.
    void undo();
    void redo();
    bool isUndoing() const { return undoing_; }
    bool isRedoing() const { return redoing_; }

    // Names the step being built (or the last one when none is open).
    void setActionName(const QString& name);
    QString undoActionName() const;
    QString redoActionName() const;

    void removeAllActions();
    void removeAllActionsWithTarget(const QObject* target);

    // Number of complete steps in each history (for tests and menus).
    int undoCount() const { return static_cast<int>(undoStack_.size()); }
    int redoCount() const { return static_cast<int>(redoStack_.size()); }

signals:
    void checkpoint();
    // A change was recorded: an outermost group with registrations closed outside undo and redo
    // (what marks a document edited; empty groups record nothing).
    void didRecordStep();
    void didOpenUndoGroup();
    void willCloseUndoGroup();
    void didCloseUndoGroup();
    void willUndoChange();
    void didUndoChange();
    void willRedoChange();
    void didRedoChange();

private:
    struct Entry {
        QPointer<QObject> target;
        const QObject* targetIdentity = nullptr;
        Action action;
    };
    struct Group {
        QString actionName;
        std::vector<Entry> entries;
    };
    using Stack = std::vector<Group>;

    void openGroup();
    void closeGroup();
    void openAutomaticGroup();
    void scheduleAutomaticClose();
    void closeAutomaticGroup();
    bool buildingHasEntries() const;
    void pushStep(Stack& stack, Group step);
    void trim(Stack& stack) const;
    // Closes an automatic group still open; false when undo or redo cannot run now.
    bool readyToReplay();
    void replay(Stack& from, bool undoing);

    Stack undoStack_;
    Stack redoStack_;
    // The outermost open group; nested groups add to it, so they are undone with it.
    Group building_;
    int depth_ = 0;
    bool automaticGroupOpen_ = false;
    bool closeScheduled_ = false;
    bool groupsByEvent_ = true;
    int levels_ = 0;
    int disabled_ = 0;
    bool undoing_ = false;
    bool redoing_ = false;
};
