// UndoManager: two stacks of steps. A step is the outermost group with the inverse calls registered
// while it was open, in order; nested groups simply add to it. Undoing runs a step's calls in
// reverse inside a fresh group, whose registrations become the matching redo step (and the
// other way round), so that redo after undo restores exactly what the undo took back.
#include "platform/foundation/UndoManager.h"

#include <QTimer>

#include <algorithm>

UndoManager::UndoManager(QObject* parent) : QObject(parent)
{
}

UndoManager::~UndoManager() = default;

void UndoManager::registerUndo(QObject* target, Action inverse)
{
    if (disabled_ > 0)
        return;
    if (target == nullptr || !inverse) {
        qWarning("UndoManager: registration without a target or an action ignored");
        return;
    }
    // Computed before any group is opened, because opening one changes depth_.
    const bool standalone = depth_ == 0 && !groupsByEvent_;
    // Outside any group, the registration first opens either an automatic group, which closes at
    // the end of the event-loop turn, or a plain group that closes right after this entry.
    if (depth_ == 0) {
        if (groupsByEvent_)
            openAutomaticGroup();
        else
            openGroup();
    }
    // Only a new change clears redo; registrations made by the inverse calls during undo or redo
    // must keep it.
    if (!undoing_ && !redoing_)
        redoStack_.clear();
    // The QPointer becomes null when the target is destroyed, letting replay skip it. The raw
    // pointer stays comparable so removeAllActionsWithTarget can still match the entry afterwards.
    building_.entries.push_back(Entry{QPointer<QObject>(target), target, std::move(inverse)});
    // Outside any group and without automatic groups, a registration is a step of its own.
    if (standalone)
        closeGroup();
}

void UndoManager::beginUndoGrouping()
{
    // At top level with groupsByEvent, the automatic group is opened first so the explicit one
    // nests inside it: depth goes from 0 to 2. This is skipped during replay, which opens its own
    // group.
    if (depth_ == 0 && groupsByEvent_ && !undoing_ && !redoing_)
        openAutomaticGroup();
    openGroup();
}

void UndoManager::endUndoGrouping()
{
    // The automatic group is not counted. With the automatic group plus one explicit group open,
    // depth 2 gives 1, so the call is allowed; after closing, depth 1 schedules the automatic
    // close again, because an earlier timer found an explicit group open and did nothing.
    const int explicitDepth = depth_ - (automaticGroupOpen_ ? 1 : 0);
    if (explicitDepth <= 0) {
        qWarning("UndoManager: endUndoGrouping without a matching beginUndoGrouping");
        return;
    }
    closeGroup();
    if (automaticGroupOpen_ && depth_ == 1)
        scheduleAutomaticClose();
}

int UndoManager::groupingLevel() const
{
    return depth_;
}

void UndoManager::setLevelsOfUndo(int levels)
{
    // A negative level becomes 0, meaning no limit. Both histories are trimmed at once to the new
    // limit.
    levels_ = std::max(0, levels);
    trim(undoStack_);
    trim(redoStack_);
}

void UndoManager::disableUndoRegistration()
{
    ++disabled_;
}

void UndoManager::enableUndoRegistration()
{
    if (disabled_ == 0) {
        qWarning("UndoManager: enableUndoRegistration without a matching disable");
        return;
    }
    --disabled_;
}

bool UndoManager::buildingHasEntries() const
{
    // Counts a step still being built only outside replay, since during replay building_ collects
    // the opposite history's entries.
    return depth_ > 0 && !undoing_ && !redoing_ && !building_.entries.empty();
}

bool UndoManager::canUndo() const
{
    return !undoStack_.empty() || buildingHasEntries();
}

bool UndoManager::canRedo() const
{
    return !redoStack_.empty();
}

void UndoManager::undo()
{
    if (readyToReplay())
        replay(undoStack_, true);
}

void UndoManager::redo()
{
    if (readyToReplay())
        replay(redoStack_, false);
}

bool UndoManager::readyToReplay()
{
    if (undoing_ || redoing_) {
        qWarning("UndoManager: undo or redo requested while undoing or redoing");
        return false;
    }
    // Turns pending automatic registrations into a finished step, so undo takes back the change
    // just made.
    if (automaticGroupOpen_ && depth_ == 1)
        closeAutomaticGroup();
    if (depth_ > 0) {
        qWarning("UndoManager: undo or redo requested inside an open undo group");
        return false;
    }
    return true;
}

void UndoManager::setActionName(const QString& name)
{
    if (depth_ > 0)
        building_.actionName = name;
    else if (!undoStack_.empty())
        undoStack_.back().actionName = name;
}

QString UndoManager::undoActionName() const
{
    if (buildingHasEntries())
        return building_.actionName;
    return undoStack_.empty() ? QString() : undoStack_.back().actionName;
}

QString UndoManager::redoActionName() const
{
    return redoStack_.empty() ? QString() : redoStack_.back().actionName;
}

void UndoManager::removeAllActions()
{
    undoStack_.clear();
    redoStack_.clear();
    // During replay the open group is left alone, because replay's own closeGroup still has to
    // decrement depth_.
    if (!undoing_ && !redoing_) {
        building_ = Group{};
        depth_ = 0;
        automaticGroupOpen_ = false;
    }
    emit checkpoint();
}

void UndoManager::removeAllActionsWithTarget(const QObject* target)
{
    // Entries are matched by the raw pointer, so those of an already destroyed target are removed
    // too. Steps left empty are dropped.
    const auto strip = [target](Group& group) {
        std::erase_if(group.entries,
                      [target](const Entry& e) { return e.targetIdentity == target; });
    };
    for (Stack* stack : {&undoStack_, &redoStack_}) {
        std::for_each(stack->begin(), stack->end(), strip);
        std::erase_if(*stack, [](const Group& g) { return g.entries.empty(); });
    }
    strip(building_);
    emit checkpoint();
}

void UndoManager::openGroup()
{
    // Only the outermost group starts a fresh step; nested groups append to it.
    if (depth_ == 0)
        building_ = Group{};
    ++depth_;
    emit checkpoint();
    emit didOpenUndoGroup();
}

void UndoManager::closeGroup()
{
    emit checkpoint();
    emit willCloseUndoGroup();
    --depth_;
    bool recorded = false;
    // When the outermost group closes, its step goes to redo while undoing and to undo otherwise.
    // Empty steps are discarded, and only a step recorded outside replay emits didRecordStep.
    if (depth_ == 0) {
        automaticGroupOpen_ = false;
        Group step = std::exchange(building_, Group{});
        recorded = !step.entries.empty() && !undoing_ && !redoing_;
        if (!step.entries.empty())
            pushStep(undoing_ ? redoStack_ : undoStack_, std::move(step));
    }
    emit didCloseUndoGroup();
    if (recorded)
        emit didRecordStep();
}

void UndoManager::openAutomaticGroup()
{
    openGroup();
    automaticGroupOpen_ = true;
    scheduleAutomaticClose();
}

void UndoManager::scheduleAutomaticClose()
{
    if (closeScheduled_)
        return;
    closeScheduled_ = true;
    // A zero-delay single shot runs on the next event-loop turn. closeScheduled_ keeps the
    // registrations of one turn from starting several timers.
    QTimer::singleShot(0, this, [this] {
        closeScheduled_ = false;
        // A group begun explicitly and still open (a drag) keeps the step open until it ends.
        if (automaticGroupOpen_ && depth_ == 1)
            closeAutomaticGroup();
    });
}

void UndoManager::closeAutomaticGroup()
{
    if (automaticGroupOpen_ && depth_ == 1)
        closeGroup();
}

void UndoManager::pushStep(Stack& stack, Group step)
{
    stack.push_back(std::move(step));
    trim(stack);
}

void UndoManager::trim(Stack& stack) const
{
    // Drops the oldest steps from the front: with levels 3 and 5 steps, the first 2 are erased.
    if (levels_ > 0 && stack.size() > static_cast<size_t>(levels_))
        stack.erase(stack.begin(), stack.end() - levels_);
}

void UndoManager::replay(Stack& from, bool undoing)
{
    if (from.empty())
        return;
    // The step is taken off its stack before its calls run, so the group they register becomes a
    // separate step on the opposite stack.
    Group step = std::move(from.back());
    from.pop_back();

    undoing ? emit willUndoChange() : emit willRedoChange();
    (undoing ? undoing_ : redoing_) = true;
    openGroup();
    // The name is carried over, so the redo of "Rotate" is also named "Rotate".
    building_.actionName = step.actionName;
    // Calls run last first, and those whose target is destroyed are skipped.
    for (auto entry = step.entries.rbegin(); entry != step.entries.rend(); ++entry) {
        if (!entry->target.isNull())
            entry->action();
    }
    closeGroup();
    (undoing ? undoing_ : redoing_) = false;
    undoing ? emit didUndoChange() : emit didRedoChange();
    emit checkpoint();
}
