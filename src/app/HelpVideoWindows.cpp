// HelpVideoWindows: the controllers are children of this object, released with deleteLater so
// that a window's own close event has ended before its controller goes.
#include "app/HelpVideoWindows.h"

#include "kit/ServiceUtils.h"

HelpVideoWindows::HelpVideoWindows(QObject* parent) : QObject(parent)
{
}

HelpVideoWindows::~HelpVideoWindows() = default;

void HelpVideoWindows::showHelpVideoWithVideoName(const QString& name)
{
    if (!videoHelpController_) {
        videoHelpController_ = new TLVideoHelpWindowController(this);
        videoHelpController_->setDelegate(this);
    }
    videoHelpController_->showWindow();
    videoHelpController_->setVideoName(name);
    videoHelpController_->playVideo();
}

bool HelpVideoWindows::showHelpVideoWithYouTubeVideoName(const QString& identifier)
{
    if (!ServiceUtils::connectedToNetwork()) {
        ServiceUtils::displayDropdownAlertViewWithMessage(kNoInternetAlertKey);
        return false;
    }
    if (!youTubeWindowController_)
        youTubeWindowController_ = new TLYouTubeWindowController(this);
    youTubeWindowController_->showWindow();
    return youTubeWindowController_->setYouTubeVideoName(identifier);
}

void HelpVideoWindows::tlWindowControllerWantsRelease(QObject* controller,
                                                      bool /*fromModalRepresentation*/)
{
    // Neither window runs modally, so there is no modal loop to end.
    if (controller == nullptr)
        return;
    if (controller == videoHelpController_.data()) {
        videoHelpController_ = nullptr;
        controller->deleteLater();
    } else if (controller == youTubeWindowController_.data()) {
        youTubeWindowController_ = nullptr;
        controller->deleteLater();
    }
}
