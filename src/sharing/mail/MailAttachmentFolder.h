#pragma once
// The folder "MailPhotos" of the caches folder, where the photos handed to the mail client wait.
// A mail client may read an attachment only when the message is sent, so the files stay for a
// day; older ones are removed at each new message and at start-up.
#include <QDateTime>
#include <QString>

class MailAttachmentFolder {
public:
    static inline const QString name = QStringLiteral("MailPhotos");
    // How long an attachment is kept, in seconds.
    static constexpr qint64 kKeepSeconds = 24 * 60 * 60;

    static QString path();
    // Removes the files last changed more than kKeepSeconds before now. Safe on any thread.
    static void removeExpired(const QDateTime& now = QDateTime::currentDateTime());
    // removeExpired on a worker thread.
    static void removeExpiredInBackground();
};
