// The main window's Mail command, which needs no pane.
#include "sharing/SharingWindowController.h"

#include "sharing/mail/MailPhotoMessage.h"

void SharingWindowController::sendEmailImage(const Picture& image,
                                             const QVariantMap& imageProperties)
{
    MailPhotoMessage::send(SharingImage(image), imageProperties);
}
