// Full screen as the window manager gives it: what the sharing code asks of the main window (the
// Mail panel leaves full screen so that the mail client's window can be seen).
#include "app/VanteloViewController.h"

#include "kit/TLWindow.h"

bool VanteloViewController::isFullScreen() const
{
    return window_ && window_->isFullScreen();
}

void VanteloViewController::enterFullScreenMode()
{
    if (!window_)
        return;
    if (isFullScreen())
        window_->showNormal();
    else
        window_->showFullScreen();
}
