// PrivateFolder: the folder is checked with lstat after creation, so what was there in advance is
// judged as it is, not through a link.
#include "sharing/http/PrivateFolder.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

int PrivateFolder::make(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return errno;
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0)
        return errno;
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
        return EPERM;
    if ((status.st_mode & 077) != 0 && ::chmod(name.constData(), 0700) != 0)
        return errno;
    return 0;
}

bool PrivateFolder::isTakenByAnotherKind(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISDIR(status.st_mode);
}
