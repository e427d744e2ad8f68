// The palette's tools: the brush that adds or removes marks, the lasso and its two kinds, the
// clone stamp and the hand, and the mask buttons. A tool choice is one undo step whose undo
// clicks the previous tool again. After every change the delegate hears which tool is live.
//
// The retouch tab's hand button turns the hand tool on (as the top bar's hand button does) and
// shows it while it lasts, so that it never looks chosen while the brush still paints.
#include "app/palette/DrawingToolbarController.h"

#include "kit/TLButton.h"
#include "kit/TLDisablingView.h"

#include <QStackedWidget>

namespace {

// A button counts as on only when its state is 1; a null button counts as off, so callers can pass
// the tab-dependent getters below, which return null on tabs without that button.
bool isOn(const TLButton* button)
{
    return button && button->state() == 1;
}

// A null button is ignored, which lets turnToolButtonsOff pass buttons that do not exist on the
// current tab.
void setOn(TLButton* button, bool on)
{
    if (button)
        button->setState(on ? 1 : 0);
}

} // namespace

// The buttons that count on the current tab.

TLButton* DrawingToolbarController::drawMaskButton() const
{
    // The retouch tab has its own pair of marking buttons, and the adjust tab has none, so this
    // returns null there and every isOn or setOn call on it does nothing.
    if (selectedModeIndex_ == RetouchTab)
        return drawMaskRetouchButton_;
    return selectedModeIndex_ == EraseTab ? drawMaskButton_.data() : nullptr;
}

TLButton* DrawingToolbarController::eraseMaskButton() const
{
    if (selectedModeIndex_ == RetouchTab)
        return eraseMaskRetouchButton_;
    return selectedModeIndex_ == EraseTab ? eraseMaskButton_.data() : nullptr;
}

// This is null unless the erase tab is shown and the lasso tool is on, so a lasso kind left lit in
// the background never reaches the delegate.
TLButton* DrawingToolbarController::freeLassoButton() const
{
    return selectedModeIndex_ == EraseTab && isOn(lassoButton_) ? freeLassoButton_.data() : nullptr;
}

TLButton* DrawingToolbarController::poligonalLassoButton() const
{
    return selectedModeIndex_ == EraseTab && isOn(lassoButton_) ? poligonalLassoButton_.data()
                                                                : nullptr;
}

// The retouch buttons and the hand are left out, so enterEraseTab falls back to the erase tab's
// marking brush when the remembered tool belongs to the retouch tab.
bool DrawingToolbarController::isEraseTabTool(const TLButton* button) const
{
    return button && (button == drawMaskButton_ || button == eraseMaskButton_ ||
                      button == lassoButton_ || button == cloneButton_);
}

// Tool actions.

DrawingToolbarController::ToolAction
DrawingToolbarController::toolActionOf(const TLButton* button) const
{
    // Maps a remembered button to the handler that undo replays; any other button, including
    // drawMaskRetouchButton_, replays the adding brush.
    if (button == lassoButton_)
        return &DrawingToolbarController::lassoButtonClick;
    if (button == cloneButton_)
        return &DrawingToolbarController::cloneButtonClick;
    if (button == eraseMaskButton_ || button == eraseMaskRetouchButton_)
        return &DrawingToolbarController::eraseMaskButtonClick;
    if (button == movingImageRetouchButton_)
        return &DrawingToolbarController::movingImageButtonClick;
    return &DrawingToolbarController::drawMaskButtonClick;
}

// The hand is turned off before tempButton_ changes, so validateMove first relights the old tool,
// and endToolChange then corrects the buttons.
void DrawingToolbarController::beginToolChange(TLButton* sender)
{
    setMoveImage(false);
    // The previous tool is held as a QPointer, so undo does nothing if that button has been
    // destroyed.
    registerUndo([this, previous = QPointer<TLButton>(tempButton_)] {
        if (previous)
            (this->*toolActionOf(previous))(previous);
    });
    // tempButton_ is the tool that validateMove lights again whenever the hand is turned off.
    tempButton_ = sender;
}

void DrawingToolbarController::endToolChange(TLButton* sender)
{
    // Only the chosen button stays lit; then the brush values and the live tool are sent again for
    // the new tool.
    setButtonStateForEraseTab(sender);
    validateAllBrushes();
    validateEraseDrawMovingDelegate();
}

void DrawingToolbarController::showEraseCloneItem(const TLButton* sender)
{
    // The button's tag is used as the page index of eraseCloneTabView_, so tags must match the
    // page order.
    if (sender)
        eraseCloneTabView_->setCurrentIndex(sender->tag());
}

void DrawingToolbarController::lassoButtonClick(TLButton* sender)
{
    beginToolChange(sender);
    disablingView_->setEnableInteractions(true);
    if (selectedModeIndex_ == EraseTab)
        showEraseCloneItem(sender);
    sendToolAndMode(MarkMode);
    endToolChange(sender);
}

void DrawingToolbarController::cloneButtonClick(TLButton* sender)
{
    beginToolChange(sender);
    // Only the clone stamp turns interactions off; every other tool turns them back on.
    disablingView_->setEnableInteractions(false);
    showEraseCloneItem(sender);
    sendToolAndMode(CloneMode);
    currentSizeSlider_ = brushSizeCloneSlider_;
    endToolChange(sender);
}

void DrawingToolbarController::drawMaskButtonClick(TLButton* sender)
{
    brushButtonClick(sender);
}

void DrawingToolbarController::eraseMaskButtonClick(TLButton* sender)
{
    brushButtonClick(sender);
}

void DrawingToolbarController::brushButtonClick(TLButton* sender)
{
    const bool eraseTab = selectedModeIndex_ == EraseTab;
    beginToolChange(sender);
    disablingView_->setEnableInteractions(true);
    if (eraseTab)
        showEraseCloneItem(sender);
    // Any tab other than the erase tab is treated as retouch here, which picks RetouchMode and the
    // retouch size slider.
    sendToolAndMode(eraseTab ? MarkMode : RetouchMode);
    currentSizeSlider_ = eraseTab ? brushSizeSlider_ : brushSizeRetouchSlider_;
    endToolChange(sender);
}

void DrawingToolbarController::freeLassoButtonClick(TLButton* sender)
{
    // The two lasso kinds exclude each other only; the other tools are not touched and no undo
    // step is made.
    setOn(poligonalLassoButton_, false);
    setOn(sender, true);
    validateEraseDrawMovingDelegate();
}

void DrawingToolbarController::poligonalLassoButtonClick(TLButton* sender)
{
    setOn(freeLassoButton_, false);
    setOn(sender, true);
    validateEraseDrawMovingDelegate();
}

void DrawingToolbarController::movingImageButtonClick(TLButton* sender)
{
    // No undo step is made here; if the hand is already on, only the live tool is sent again, and
    // otherwise setMoveImage lights the hand through validateMove.
    setButtonStateForEraseTab(sender);
    if (moveImage_)
        validateEraseDrawMovingDelegate();
    else
        setMoveImage(true);
}

void DrawingToolbarController::switchPaintErase()
{
    // When the adding brush is lit this switches to the removing brush; in every other case
    // (removing brush, lasso, clone stamp) it switches to the adding brush.
    if (isOn(drawMaskButton()))
        eraseMaskButtonClick(eraseMaskButton());
    else
        drawMaskButtonClick(drawMaskButton());
}

void DrawingToolbarController::setButtonStateForEraseTab(TLButton* sender)
{
    turnToolButtonsOff();
    setOn(sender, true);
}

void DrawingToolbarController::turnToolButtonsOff()
{
    // The lasso kinds are not cleared here, so the lasso remembers its kind between uses.
    for (TLButton* button : {lassoButton_.data(), cloneButton_.data(), drawMaskButton(),
                             eraseMaskButton(), movingImageRetouchButton_.data()})
        setOn(button, false);
}

void DrawingToolbarController::activateCloneIfNeaded()
{
    // Clicking the clone button again with no undo step sends the clone mode and its slider values
    // once more.
    if (isOn(cloneButton_))
        withUndoRegistrationDisabled([this] { cloneButtonClick(cloneButton_); });
}

// The hand.

void DrawingToolbarController::setMoveImage(bool moveImage)
{
    // Returning on an unchanged value keeps validateMove from sending the same state twice.
    if (moveImage == moveImage_)
        return;
    moveImage_ = moveImage;
    validateMove();
}

void DrawingToolbarController::validateMove()
{
    turnToolButtonsOff();
    // Example: when tempButton_ is the clone button and the hand goes on, the clone button goes
    // dark and the hand button lights; turning the hand off reverses this.
    setOn(tempButton_, !moveImage_);
    setOn(movingImageRetouchButton_, moveImage_);
    validateEraseDrawMovingDelegate();
}

// The live tool, first match wins: the hand; the brush removing marks; the brush adding marks;
// the free lasso; the polygonal lasso; anything else (clone stamp, nothing) as the adding brush.
void DrawingToolbarController::validateEraseDrawMovingDelegate()
{
    if (moveImage_) {
        send(&Delegate::drawingToolbarControllerEraseMask, this, false);
        send(&Delegate::drawingToolbarControllerLassoStateChange, this, false);
        send(&Delegate::drawingToolbarControllerMoveImage, this, true);
        return;
    }
    const bool erasing = isOn(eraseMaskButton());
    const bool brush = erasing || isOn(drawMaskButton());
    // Example: on the erase tab with the lasso on and the free kind lit, no brush is on, so
    // freeLasso is true and the delegate hears LassoStateChange(true).
    const bool freeLasso = !brush && isOn(freeLassoButton());
    const bool polygonalLasso = !brush && !freeLasso && isOn(poligonalLassoButton());
    send(&Delegate::drawingToolbarControllerMoveImage, this, false);
    send(&Delegate::drawingToolbarControllerEraseMask, this, erasing);
    // When the polygonal lasso is live, only its own message is sent; otherwise the lasso message
    // carries freeLasso, which is false for the brushes and the clone stamp.
    if (polygonalLasso)
        send(&Delegate::drawingToolbarControllerPoligonalLassoStateChange, this, true);
    else
        send(&Delegate::drawingToolbarControllerLassoStateChange, this, freeLasso);
}

// Mask buttons.

void DrawingToolbarController::showMaskButtonClick(TLButton* sender)
{
    // The button has already changed its own state, so its current state is what gets reported.
    send(&Delegate::drawingToolbarControllerShowMask, this, isOn(sender));
}

void DrawingToolbarController::showHideMask()
{
    setOn(showMaskButton_, !isOn(showMaskButton_));
    showMaskButtonClick(showMaskButton_);
}

void DrawingToolbarController::invertMaskButtonClick()
{
    // Inverting changes the mask's marks, so the Reset and Apply buttons of the retouch tab are
    // checked again.
    send(&Delegate::invertMaskForDrawingToolbarController, this);
    post(kRetouchApplyButtonsReseted);
    validateRetouchApplyButtons();
}

void DrawingToolbarController::clearMaskButtonClick()
{
    post(kResetEraseDictionary);
    post(kRetouchApplyButtonsReseted);
    send(&Delegate::clearMaskForDrawingToolbarController, this);
    // On the retouch tab, the check disables Reset and Apply once the delegate reports that the
    // mask is cleared.
    if (selectedModeIndex_ == RetouchTab)
        validateRetouchApplyButtons();
}
