// The palette's tabs. A move between tabs is one undo step that also holds the reset of the tab
// being left, so that undo brings back both the tab and its sliders. Leaving the retouch tab with
// changes waiting to be applied first asks whether to apply them.
#include "app/palette/DrawingToolbarController.h"

#include "kit/TLButton.h"
#include "kit/TLDisablingView.h"
#include "platform/foundation/Localisation.h"

#include <QStackedWidget>

void DrawingToolbarController::selectDrawingMode(TLButton* sender)
{
    tempButton_ = drawMaskButton_;
    setSelectedModeIndex(EraseTab);
    if (sender)
        sender->setState(1);
}

void DrawingToolbarController::selectAdjustMode(TLButton* sender)
{
    setSelectedModeIndex(AdjustTab);
    if (sender)
        sender->setState(1);
}

void DrawingToolbarController::selectRetouchMode(TLButton* sender)
{
    setSelectedModeIndex(RetouchTab);
    if (sender)
        sender->setState(1);
}

void DrawingToolbarController::setSelectedModeIndex(unsigned index)
{
    if (index == selectedModeIndex_ || index > RetouchTab)
        return;
    if (!isUndoingOrRedoing() && selectedModeIndex_ == RetouchTab &&
        applyRetouchButton_->isEnabled())
        askToApplyRetouchChanges();
    const unsigned previous = selectedModeIndex_;
    beginUndoGroup();
    currentSizeSlider_ = nullptr;
    registerUndo([this, previous] { setSelectedModeIndex(previous); });
    selectedModeIndex_ = index;
    tabModesView_->setCurrentIndex(int(index));
    hideMaskDisplay();
    helpButton_->show();
    enterTab(index);
    validateEraseDrawMovingDelegate();
    if (!isUndoingOrRedoing())
        resetTabLeft(previous);
    endUndoGroup();
    validateMove();
}

void DrawingToolbarController::askToApplyRetouchChanges()
{
    const int answer = alertRunner_(tr_key("Apply Retouch Changes?"), tr_key("Yes"), tr_key("No"));
    if (answer == 1)
        applyRetouchButtonClick();
}

void DrawingToolbarController::hideMaskDisplay()
{
    if (showMaskButton_->state() == 0)
        return;
    showMaskButton_->setState(0);
    send(&Delegate::drawingToolbarControllerShowMask, this, false);
}

void DrawingToolbarController::enterTab(unsigned index)
{
    switch (index) {
    case RetouchTab:
        enterRetouchTab();
        break;
    case AdjustTab:
        sendToolAndMode(AdjustMode);
        break;
    default:
        enterEraseTab();
        break;
    }
}

void DrawingToolbarController::enterRetouchTab()
{
    sendToolAndMode(RetouchMode);
    tempButton_ = drawMaskRetouchButton_;
    setButtonStateForEraseTab(tempButton_);
    validateRetouchValues();
    validateAllBrushes();
    currentSizeSlider_ = brushSizeRetouchSlider_;
    validateRetouchApplyButtons();
}

void DrawingToolbarController::enterEraseTab()
{
    // Undo can come back here while the retouch brush is the remembered tool; the erase tab then
    // shows its own marking brush rather than no tool at all.
    if (!isEraseTabTool(tempButton_))
        tempButton_ = drawMaskButton_;
    sendToolAndMode(MarkMode);
    validateAllBrushes();
    currentSizeSlider_ = brushSizeSlider_;
    showEraseCloneItem(tempButton_);
    setButtonStateForEraseTab(tempButton_);
    eraseQualityValueChanged();
    disablingView_->setEnableInteractions(true);
    validateAllBrushes();
    validateEraseDrawMovingDelegate();
}

void DrawingToolbarController::resetTabLeft(unsigned index)
{
    if (index == AdjustTab)
        resetButtonClick();
    else if (index == RetouchTab)
        resetButtonRetouchClick();
}
