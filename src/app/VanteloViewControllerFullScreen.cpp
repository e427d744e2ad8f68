// Full screen. There is one full screen here, the window manager's: the menu item (F11), the
// title bar's button and Escape ask for it or leave it, and the window manager hides the panels.
// What the window does on the way in and out follows the window's state changes, so a full
// screen the window manager imposes gets the same steps: the normal frame and its autosave name
// are put aside and restored, compare and the sharing dialog step aside while the window changes
// size and come back after, and open lists close. The window manager's full screen takes any
// window, so the sharing dialog needs no resizable window on the way in.
#include "app/VanteloViewController.h"

#include "app/WindowFrameAutosave.h"
#include "app/imageview/TLImageView.h"
#include "kit/TLButton.h"
#include "kit/TLWindow.h"

void VanteloViewController::enterFullScreenMode()
{
    if (!window_)
        return;
    if (window_->isFullScreen())
        window_->showNormal();
    else
        window_->showFullScreen();
}

void VanteloViewController::windowWillEnterFullScreen(QWidget* /*window*/)
{
    fullScreen_ = true;
    previouseWindowFrame_ = window_->normalGeometry();
    if (frameAutosave_)
        frameAutosave_->setFrameAutosaveName(kFullScreenFrameAutosaveName);
    if (fullScreenButton_)
        fullScreenButton_->setState(1);
    leaveCompareForWindowChange();
}

void VanteloViewController::windowDidEnterFullScreen(QWidget* /*window*/)
{
    removePopovers();
    returnToCompare();
}

void VanteloViewController::windowWillExitFullScreen(QWidget* /*window*/)
{
    fullScreen_ = false;
    if (fullScreenButton_)
        fullScreenButton_->setState(0);
    // Saved frames are of the normal window again from here on.
    if (frameAutosave_)
        frameAutosave_->setFrameAutosaveName(kFrameAutosaveName);
    leaveCompareForWindowChange();
    takeSharingDialogDown(true);
}

void VanteloViewController::windowDidExitFullScreen(QWidget* /*window*/)
{
    if (previouseWindowFrame_.isValid() && window_->geometry() != previouseWindowFrame_)
        window_->setGeometry(previouseWindowFrame_);
    window_->setWindowFilePath(currentImageURL_.isLocalFile() ? currentImageURL_.toLocalFile()
                                                              : QString());
    removePopovers();
    restoreAfterWindowChange();
    if (tool_ != kPainterTool && responderView_ && !responderView_->image().isNull()) {
        responderView_->zoomToFit(true);
        responderView_->validateCropLayerFrame();
    }
    if (progressViewController_)
        rearrangeTopView();
}
