// The main window's undo history: the Undo and Redo buttons kept in step with the document's undo
// manager (both off while the canvas writes a snapshot), the commands that replay it, and the
// revert to the photo as it was opened.
#include "app/VanteloViewController.h"

#include "app/AlertSheet.h"
#include "kit/TLButton.h"
#include "kit/TLProgress.h"
#include "kit/TLWindow.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Localisation.h"
#include "platform/foundation/UndoManager.h"

#include <QMessageBox>

// ---- The buttons

void VanteloViewController::setUndoManager(UndoManager* undoManager)
{
    disconnect(undoEndedConnection_);
    disconnect(redoEndedConnection_);
    undoManager_ = undoManager;
    if (!undoManager)
        return;
    undoEndedConnection_ =
        connect(undoManager, &UndoManager::didUndoChange, this, [this] { undoReplayDidEnd(); });
    redoEndedConnection_ =
        connect(undoManager, &UndoManager::didRedoChange, this, [this] { undoReplayDidEnd(); });
}

void VanteloViewController::enableUNDO()
{
    isUndoDisabled_ = false;
    validateUndoRedoButtonsState();
}

void VanteloViewController::disableUNDO()
{
    isUndoDisabled_ = true;
    validateUndoRedoButtonsState();
}

void VanteloViewController::validateUndoRedoButtonsState()
{
    if (!undoButton_ || !redoButton_)
        return;
    if (undoManager_ && (undoManager_->isUndoing() || undoManager_->isRedoing())) {
        // The history is half replayed: read it on the next turn, once. An undo that runs an
        // event loop of its own would otherwise bring a retry on every turn; the end of the
        // replay revalidates in any case.
        if (!undoValidationDeferred_) {
            undoValidationDeferred_ = true;
            validateUndoCall_.start(std::chrono::milliseconds(0),
                                    [this] { validateUndoRedoButtonsState(); });
        }
        return;
    }
    undoValidationDeferred_ = false;
    const bool usable = undoManager_ && !isUndoDisabled_;
    undoButton_->setEnabled(usable && undoManager_->canUndo());
    redoButton_->setEnabled(usable && undoManager_->canRedo());
}

void VanteloViewController::undoReplayDidEnd()
{
    validateUndoCall_.cancel();
    undoValidationDeferred_ = false;
    validateUndoRedoButtonsState();
}

// ---- The commands

void VanteloViewController::buttonUndoClick()
{
    if (isDisabledInteraction_ || !undoManager_ || !undoButton_ || !undoButton_->isEnabled())
        return;
    undoManager_->undo();
    closeAdditionalView();
}

void VanteloViewController::buttonRedoClick()
{
    if (isDisabledInteraction_ || !undoManager_ || !redoButton_ || !redoButton_->isEnabled())
        return;
    undoManager_->redo();
    closeAdditionalView();
}

// ---- Revert

void VanteloViewController::revertToOriginalButtonClick()
{
    // With no photo there is nothing to go back to (and installing none would drop the canvas).
    if (!isPhotoOpen() || originalImage_.isNull() || revertAlert_)
        return;
    QPointer<VanteloViewController> self = this;
    revertAlert_ = AlertSheet::ask(
        window_.get(), QStringLiteral("revertAlert"),
        tr_key("kStringRevertToOriginalMessageAlertText"),
        tr_key("kStringRevertToOriginalAdditionalAlertText"),
        {{tr_key("Revert"), QMessageBox::AcceptRole}, {tr_key("Cancel"), QMessageBox::RejectRole}},
        [self](QMessageBox::ButtonRole answer) {
            if (self)
                self->alertRevertImageToOriginalDidEnd(answer == QMessageBox::AcceptRole);
        });
}

void VanteloViewController::alertRevertImageToOriginalDidEnd(bool revert)
{
    if (revert)
        revertImageToOriginal();
}

void VanteloViewController::revertImageToOriginal()
{
    if (!isPhotoOpen() || originalImage_.isNull())
        return;
    // One turn each, so that the sheet is drawn before the work: the sheet, the photo installed
    // as if newly opened (its file, properties and type stay), the sheet gone.
    TLProgress::beginProgressForWindow(window_.get());
    Dispatch::after(std::chrono::milliseconds(0), this, [this] {
        continueOpenImage(Picture(originalImage_));
        Dispatch::after(std::chrono::milliseconds(0), this,
                        [this] { TLProgress::endProgressForWindow(window_.get()); });
    });
}
