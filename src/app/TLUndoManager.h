#pragma once
// The document's undo manager. The main window controller, the tool palette and the canvas all
// register their steps on this one object; it adds nothing to the platform's undo manager, whose
// registration it uses as it is. The main window limits it to 10 levels at start-up.
#include "platform/foundation/UndoManager.h"

class TLUndoManager : public UndoManager {
    Q_OBJECT
public:
    using UndoManager::UndoManager;
};
