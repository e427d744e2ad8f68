// PkexecRunner: the launcher gets the program and its arguments as an argument vector; nothing
// goes through a shell, and the call waits until the user has answered and the tool has ended.
#include "platform/foundation/PkexecRunner.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

PkexecRunner::PkexecRunner(QString launcher) : launcher_(std::move(launcher))
{
}

bool PkexecRunner::isAvailable() const
{
    return !QStandardPaths::findExecutable(launcher_).isEmpty() ||
           QFileInfo(launcher_).isExecutable();
}

bool PkexecRunner::run(const QString& program, const QStringList& arguments)
{
    if (!isAvailable())
        return false;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(launcher_, QStringList{program} + arguments);
    if (!process.waitForStarted())
        return false;
    process.waitForFinished(-1);
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
