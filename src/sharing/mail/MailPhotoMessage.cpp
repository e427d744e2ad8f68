/*
 * Drives one photo message as an object that owns itself. send allocates it; start prunes old
 * attachments and writes the photo; photoWritten either reports a failed write or hands the path
 * to the composer; composed keeps the file or shows an alert. Each path ends in end, which
 * schedules the object's deletion.
 */
#include "sharing/mail/MailPhotoMessage.h"

#include "kit/ServiceUtils.h"
#include "platform/foundation/Localisation.h"
#include "sharing/mail/MailAttachmentFolder.h"

void MailPhotoMessage::send(const SharingImage& image, const QVariantMap& imageProperties)
{
    // Owns itself until the mail client has answered (end()).
    auto* message = new MailPhotoMessage;
    message->start(image, imageProperties);
}

MailPhotoMessage::MailPhotoMessage() : photo_(MailAttachmentFolder::name)
{
}

void MailPhotoMessage::start(const SharingImage& image, const QVariantMap& imageProperties)
{
    MailAttachmentFolder::removeExpiredInBackground();
    photo_.write(image, imageProperties,
                 [this](const QString& path, const Error& error) { photoWritten(path, error); });
}

void MailPhotoMessage::photoWritten(const QString& path, const Error& error)
{
    // An empty path means the write failed. The alert appears only when the error has a domain, so
    // a failure without one ends silently.
    if (path.isEmpty()) {
        if (!error.domain().isEmpty())
            ServiceUtils::displayDropdownAlertViewWithMessage(error.localizedDescription());
        end();
        return;
    }
    composer_.compose(tr_key("email_subject"), tr_key("email_message"), path,
                      [this](bool composed) { this->composed(composed); });
}

void MailPhotoMessage::composed(bool composed)
{
    if (composed)
        photo_.takePath(); // the mail client reads it when the message is sent
    else
        ServiceUtils::displayDropdownAlertViewWithMessage(kMailNotFoundMessage);
    end();
}

void MailPhotoMessage::end()
{
    deleteLater();
}
