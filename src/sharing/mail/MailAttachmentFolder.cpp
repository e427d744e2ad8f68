/*
 * Locates the attachment folder inside the caches directory and deletes the files in it whose last
 * change is older than kKeepSeconds before a given time. removeExpiredInBackground runs the same
 * deletion on a background queue.
 */
#include "sharing/mail/MailAttachmentFolder.h"

#include "kit/ServiceUtils.h"
#include "platform/foundation/Dispatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString MailAttachmentFolder::path()
{
    return QDir(ServiceUtils::applicationCashesDirrectory()).filePath(name);
}

void MailAttachmentFolder::removeExpired(const QDateTime& now)
{
    const QDateTime oldestKept = now.addSecs(-kKeepSeconds);
    const QFileInfoList files =
        QDir(path()).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& file : files) {
        if (file.lastModified() < oldestKept)
            QFile::remove(file.filePath());
    }
}

void MailAttachmentFolder::removeExpiredInBackground()
{
    Dispatch::global(Dispatch::Priority::Background).async([] { removeExpired(); });
}
