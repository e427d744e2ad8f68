// The mode buttons of the top bar (erase, retouch, adjust): each click is one undo step that
// selects the button and switches the palette's tab, and with it the canvas's mode. Undo re-runs
// the previously selected button's action, so the palette, the buttons and the canvas go back
// together.
#include "app/VanteloViewController.h"

#include "app/palette/DrawingToolbarController.h"
#include "canvas/CIZuradEriraView.h"
#include "kit/TLButton.h"
#include "kit/TLButtonController.h"
#include "platform/foundation/UndoManager.h"

namespace {

// The buttons' tags, which are also their keys in the radio group.
constexpr long kRetouchTag = 1;
constexpr long kAdjustTag = 2;

} // namespace

int VanteloViewController::modeForTag(long tag)
{
    switch (tag) {
    case kRetouchTag:
        return CIZuradEriraView::Retouch;
    case kAdjustTag:
        return CIZuradEriraView::Adjust;
    default:
        return CIZuradEriraView::MarkForErase;
    }
}

int VanteloViewController::selectedMode() const
{
    return modeForTag(buttonController_->selectedButtonTag());
}

void VanteloViewController::eraseButtonClick()
{
    modeButtonClick(eraseButton_, &DrawingToolbarController::selectDrawingMode);
}

void VanteloViewController::retouchButtonClick()
{
    modeButtonClick(retouchButton_, &DrawingToolbarController::selectRetouchMode);
}

void VanteloViewController::adjustButtonClick()
{
    modeButtonClick(adjustButton_, &DrawingToolbarController::selectAdjustMode);
}

void VanteloViewController::modeButtonClick(TLButton* button,
                                            void (DrawingToolbarController::*selectTab)(TLButton*))
{
    if (!button)
        return;
    TLButton* previous = buttonController_->selectedButton();
    if (previous == button) {
        // Nothing changes, so nothing to undo; the click must not turn the button off.
        buttonController_->selectButton(button);
        if (drawingToolbar_)
            (drawingToolbar_.data()->*selectTab)(nullptr);
        return;
    }
    if (undoManager_)
        undoManager_->beginUndoGrouping();
    if (undoManager_ && previous) {
        const QPointer<TLButton> previousButton = previous;
        undoManager_->registerUndo(this, [this, previousButton] {
            if (!previousButton)
                return;
            if (previousButton == eraseButton_)
                eraseButtonClick();
            else if (previousButton == retouchButton_)
                retouchButtonClick();
            else if (previousButton == adjustButton_)
                adjustButtonClick();
        });
    }
    buttonController_->selectButton(button);
    selectModeWithTag(int(buttonController_->selectedButtonTag()));
    if (drawingToolbar_)
        (drawingToolbar_.data()->*selectTab)(nullptr);
    if (undoManager_)
        undoManager_->endUndoGrouping();
    validateUndoRedoButtonsState();
}

void VanteloViewController::selectModeWithTag(int tag)
{
    if (undoManager_)
        undoManager_->registerUndo(
            this, [this, previous = selectedTag_] { selectModeWithTag(previous); });
    selectedTag_ = tag;
    buttonController_->selectButtonWithTag(tag);
}

void VanteloViewController::validateModeButtons()
{
    const bool usable = tool_ == kPainterTool && drawingToolbar_;
    for (TLButton* button : {eraseButton_.data(), retouchButton_.data(), adjustButton_.data(),
                             compareButton_.data(), advancedCompareButton_.data()}) {
        if (button)
            button->setEnabled(usable);
    }
}
