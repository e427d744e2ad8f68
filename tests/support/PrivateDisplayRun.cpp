// The run of a test on a display of its own (see the header).
#include "support/PrivateDisplayRun.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace testsupport {

namespace {

// Set in the environment of the run on the private display.
constexpr const char* kInside = "QUORVEL_TEST_ON_PRIVATE_DISPLAY";
// How long the run may take (a hang guard only).
constexpr int kRunMilliseconds = 120000;

} // namespace

bool isPrivateDisplayRun()
{
    return qEnvironmentVariableIsSet(kInside);
}

QString missingProgram(std::initializer_list<const char*> programs)
{
    for (const char* program : programs) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            return QString::fromLatin1(program);
    }
    return {};
}

void runOnPrivateDisplay(QProcessEnvironment environment, QSize screen, const QStringList& wrappers)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    environment.insert(kInside, "1");
    environment.insert("QT_QPA_PLATFORM", "xcb");
    QProcess inside;
    inside.setProcessEnvironment(environment);
    inside.setProcessChannelMode(QProcess::ForwardedChannels);
    inside.start(
        QStringLiteral("xvfb-run"),
        QStringList{"-a", "-s",
                    QStringLiteral("-screen 0 %1x%2x24").arg(screen.width()).arg(screen.height())} +
            wrappers +
            QStringList{
                QCoreApplication::applicationFilePath(),
                QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    if (!inside.waitForFinished(kRunMilliseconds)) {
        ADD_FAILURE() << "the run on the private display did not end in time";
        inside.kill();
        inside.waitForFinished();
        return;
    }
    if (inside.exitStatus() != QProcess::NormalExit || inside.exitCode() != 0)
        ADD_FAILURE() << "the run on the private display failed (its output is above)";
}

} // namespace testsupport
