#pragma once
// One photo handed to the mail client: the picture is written as a JPEG with the image
// properties into "MailPhotos" (MailAttachmentFolder) on a worker thread, then a new message with
// the localised "email_subject" and "email_message" and the photo attached is opened through
// xdg-email (EmailComposer). A write that fails shows its error and opens no message; a mail
// client that cannot be reached shows "Mail application not found" and the attachment goes.
// Attachments older than a day are removed at each message.
//
// Each call to send() is a message of its own, which lives until the mail client has answered.
#include "sharing/SharingImage.h"
#include "sharing/SharingPhotoFile.h"
#include "sharing/mail/EmailComposer.h"

#include <QObject>
#include <QVariantMap>

class MailPhotoMessage : public QObject {
    Q_OBJECT
public:
    static inline const QString kMailNotFoundMessage = QStringLiteral("Mail application not found");

    static void send(const SharingImage& image, const QVariantMap& imageProperties);

private:
    MailPhotoMessage();
    void start(const SharingImage& image, const QVariantMap& imageProperties);
    void photoWritten(const QString& path, const Error& error);
    void composed(bool composed);
    // The message is done: the object goes on the next turn.
    void end();

    SharingPhotoFile photo_;
    EmailComposer composer_;
};
