// The palette's erase tips: a small window of six erase topics, each playing its tutorial movie
// through the palette's delegate. The window is made when asked for and let go once it closes,
// with or without a topic.
#include "app/palette/DrawingToolbarController.h"

void DrawingToolbarController::showEraseTips()
{
    if (!eraseHelpWindowController_) {
        eraseHelpWindowController_ = new TLEraseHelpWindowController(this);
        eraseHelpWindowController_->setDelegate(this);
    }
    eraseHelpWindowController_->showWindow();
}

void DrawingToolbarController::tlEraseHelpWindowControllerClose(
    TLEraseHelpWindowController* controller, bool /*modal*/,
    const std::optional<QString>& videoName)
{
    // The window is shown without a modal loop of its own, so there is none to end here.
    if (videoName && !videoName->isEmpty())
        send(&Delegate::drawingToolbarControllerShowHelpVideoWithName, this, *videoName);
    if (controller && controller == eraseHelpWindowController_.data()) {
        eraseHelpWindowController_ = nullptr;
        controller->deleteLater();
    }
}
