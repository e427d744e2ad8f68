#pragma once
// Runs commands as administrator through pkexec (polkit), which asks the user for the password
// through the desktop's authentication agent each time: rights are never kept between commands.
// The launcher can be replaced (tests use a stand-in that runs the command as it is).
#include "platform/foundation/PrivilegedRunner.h"

#include <QString>

class PkexecRunner : public PrivilegedRunner {
public:
    explicit PkexecRunner(QString launcher = QStringLiteral("pkexec"));
    bool isAvailable() const override;
    bool run(const QString& program, const QStringList& arguments) override;

private:
    QString launcher_;
};
