// The names of the notifications the canvas posts and of those it watches, one constant each, so
// that the poster and its observers name them the same way. The texts are the system's own.
#pragma once

#include <QString>

namespace CanvasNotifications {

// Posted: the undo stack may have changed (the window revalidates undo and redo).
inline const QString kUndoManagerStackChanged = QStringLiteral("UndoManagerStackChanged");
// Posted while an undo snapshot is written, and once it is on disk (undo waits for it).
inline const QString kDisableUndo = QStringLiteral("disableUNDO");
inline const QString kEnableUndo = QStringLiteral("enableUNDO");
// Posted when the erase buttons are to be offered again ("object": whether they may be).
inline const QString kUnselectMethodButtons = QStringLiteral("kUnselectMethodButtons");
// Posted after a retouch stroke and by undo in the retouch mode: the retouch sliders come on.
inline const QString kStartDrawingRetouch = QStringLiteral("StartDrawingRetouch");
// Posted when a polygonal lasso opens or closes ("object": whether it is open).
inline const QString kChangePoligonalLassoState = QStringLiteral("changePoligonalLassoState");
// Posted when a full-size bake is done and nothing else is pending.
inline const QString kDidFinishGenerating =
    QStringLiteral("CIZuradEriraImageDidFinishGeneratingInBackgroundNotification");
// Posted and watched: the retouch sliders were reset (the canvas forgets its black-mask answer).
inline const QString kRetouchApplyButtonsReseted = QStringLiteral("retouchApplyButtonsReseted");
// Watched: the palette asks the canvas to forget its erase results.
inline const QString kResetEraseDictionary = QStringLiteral("kResetEraseDictionary");
// Watched while a polygonal lasso is open: the main window validates its menus (the lasso ends).
inline const QString kValidationMenuItem = QStringLiteral("VanteloValidationMenuItem");

} // namespace CanvasNotifications
