// Ways of running a change against an undo manager that may be absent (null): as one undo step
// of its own, or without recording undo steps at all. The manager is watched, so one destroyed
// while the change runs is not touched afterwards.
//
//   UndoSteps::asOneStep(undoManager, [&] { setCloneCenter(point); setStartPoint({}); });
#pragma once

#include <functional>

class UndoManager;

namespace UndoSteps {

// Runs changes inside one undo group.
void asOneStep(UndoManager* manager, const std::function<void()>& changes);
// Runs changes with undo registration disabled.
void withoutRegistration(UndoManager* manager, const std::function<void()>& changes);

} // namespace UndoSteps
