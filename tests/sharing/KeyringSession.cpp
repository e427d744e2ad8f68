// KeyringSession: the password reaches the daemon through an environment variable and its standard
// input, never the command line.
#include "KeyringSession.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace KeyringSession {
namespace {

// Set in the child's environment by keyringEnvironment and tested by isInside to tell the inner
// run from the outer one.
const char* const insideKeyringVariable = "QUORVEL_TEST_INSIDE_KEYRING";
// The longest the inner run may take, in milliseconds.
constexpr int innerRunBound = 120000;

// Starts from the full system environment but drops DBUS_SESSION_BUS_ADDRESS, so the inner run can
// reach only the bus dbus-run-session starts. HOME, the runtime folder and the data folder point
// into temporary folders.
QProcessEnvironment keyringEnvironment(const QTemporaryDir& home, const QTemporaryDir& runtime)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DBUS_SESSION_BUS_ADDRESS");
    environment.insert("HOME", home.path());
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    environment.insert("XDG_DATA_HOME", home.path() + "/data");
    environment.insert(insideKeyringVariable, "1");
    environment.insert("KEYRING_PASSWORD", "throwaway password");
    return environment;
}

} // namespace

bool isInside()
{
    return qEnvironmentVariableIsSet(insideKeyringVariable);
}

void runInside(const std::string& testFilter)
{
    // GTEST_SKIP returns from runInside, so the calling test ends as skipped before any folder or
    // process is made.
    for (const char* program : {"dbus-run-session", "gnome-keyring-daemon"}) {
        if (QStandardPaths::findExecutable(program).isEmpty())
            GTEST_SKIP() << program << " is not installed";
    }
    QTemporaryDir home;
    QTemporaryDir runtime;
    ASSERT_TRUE(home.isValid() && runtime.isValid());
    // The runtime folder is made owner-only (rwx for the owner, nothing for others).
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess child;
    child.setProcessEnvironment(keyringEnvironment(home, runtime));
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Inside the shell, printf feeds the password from the environment to the daemon's standard
    // input. $0 is this test binary, resolved through /proc/self/exe, and $1 the filter. exec
    // replaces the shell, so the exit code seen is the test run's.
    child.start("dbus-run-session",
                {"--", "/bin/sh", "-c",
                 "printf %s \"$KEYRING_PASSWORD\" | gnome-keyring-daemon --unlock "
                 "--components=secrets >/dev/null && "
                 "exec \"$0\" --gtest_filter=\"$1\"",
                 QFile::symLinkTarget("/proc/self/exe"), QString::fromStdString(testFilter)});
    // A run still going after innerRunBound is killed. Its merged output is still read so the
    // failure message shows it.
    const bool ended = child.waitForFinished(innerRunBound);
    if (!ended)
        child.kill();
    const std::string output = child.readAll().toStdString();
    ASSERT_TRUE(ended) << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
    // Besides a zero exit code, the output must report a pass and contain no failure line.
    EXPECT_NE(output.find("[  PASSED  ]"), std::string::npos) << output;
    EXPECT_EQ(output.find("[  FAILED  ]"), std::string::npos) << output;
}

} // namespace KeyringSession
