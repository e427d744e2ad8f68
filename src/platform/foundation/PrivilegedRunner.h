#pragma once
// Runs a command with administrator rights and waits for it. The system's way is PkexecRunner;
// tests install one that records the commands.
#include <QStringList>

class PrivilegedRunner {
public:
    virtual ~PrivilegedRunner() = default;
    // Whether commands can be run with rights at all (the tool is installed).
    virtual bool isAvailable() const = 0;
    // Runs program with arguments (no shell) and waits; true when it ran and exited with 0.
    virtual bool run(const QString& program, const QStringList& arguments) = 0;
};
