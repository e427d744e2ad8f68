// ProcRunningProcesses: one pass over the numeric folders of /proc; processes that end meanwhile
// simply fail to read and are skipped.
#include "export/ProcRunningProcesses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The owner of /proc/<pid> is the process's owner. A failed stat, as when the process has just
// ended, counts as not owned.
bool ownedByCurrentUser(const QString& processFolder)
{
    struct stat status {};
    return ::stat(QFile::encodeName(processFolder).constData(), &status) == 0 &&
           status.st_uid == ::getuid();
}

QString commandName(const QString& processFolder)
{
    QFile file(processFolder + "/comm");
    // comm ends with a newline, which trimmed removes. An unreadable file gives an empty name,
    // which matches only if processNames holds an empty string.
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()).trimmed()
                                          : QString();
}

QString programName(const QString& processFolder)
{
    // symLinkTarget is empty when the link cannot be read, and then the file name is empty too.
    QString program = QFileInfo(QFile::symLinkTarget(processFolder + "/exe")).fileName();
    program.remove(QStringLiteral(" (deleted)")); // a program replaced on disk while it runs
    return program;
}

} // namespace

ProcRunningProcesses::ProcRunningProcesses(QString procRoot) : procRoot_(std::move(procRoot))
{
}

bool ProcRunningProcesses::isAnyRunning(const QStringList& processNames) const
{
    if (processNames.isEmpty())
        return false;
    const QDir proc(procRoot_);
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        // Only numeric entries are process folders: "1234" passes, while "self" or "sys" are
        // skipped.
        entry.toLongLong(&numeric);
        const QString folder = proc.filePath(entry);
        if (!numeric || !ownedByCurrentUser(folder))
            continue;
        // Either name is enough, because comm is cut short by the kernel while the exe name keeps
        // the full file name.
        if (processNames.contains(commandName(folder)) ||
            processNames.contains(programName(folder)))
            return true;
    }
    return false;
}
