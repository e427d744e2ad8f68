// Changes run against an undo manager (see the header).
#include "platform/foundation/UndoSteps.h"

#include "platform/foundation/UndoManager.h"

#include <QPointer>

namespace UndoSteps {

namespace {

using Call = void (UndoManager::*)();

// Runs changes between the two calls on the manager, while it lives.
void between(UndoManager* manager, Call before, Call after, const std::function<void()>& changes)
{
    const QPointer<UndoManager> watched(manager);
    if (watched)
        (watched->*before)();
    changes();
    if (watched)
        (watched->*after)();
}

} // namespace

void asOneStep(UndoManager* manager, const std::function<void()>& changes)
{
    between(manager, &UndoManager::beginUndoGrouping, &UndoManager::endUndoGrouping, changes);
}

void withoutRegistration(UndoManager* manager, const std::function<void()>& changes)
{
    between(manager, &UndoManager::disableUndoRegistration, &UndoManager::enableUndoRegistration,
            changes);
}

} // namespace UndoSteps
