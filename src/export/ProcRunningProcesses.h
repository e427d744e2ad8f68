#pragma once
// Running processes of the current user, read from /proc: a process matches a name when its
// command name (/proc/<pid>/comm) or its program's file name (/proc/<pid>/exe) equals it. Other
// users' hosts do not read this user's plug-in places, so they do not count.
#include "export/RunningProcesses.h"

#include <QString>

class ProcRunningProcesses : public RunningProcesses {
public:
    explicit ProcRunningProcesses(QString procRoot = QStringLiteral("/proc"));
    bool isAnyRunning(const QStringList& processNames) const override;

private:
    QString procRoot_;
};
