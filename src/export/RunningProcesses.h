#pragma once
// Tells whether a host application is running, by the names its processes go by. The system's
// way is ProcRunningProcesses; tests install their own.
#include <QStringList>

class RunningProcesses {
public:
    virtual ~RunningProcesses() = default;
    virtual bool isAnyRunning(const QStringList& processNames) const = 0;
};
