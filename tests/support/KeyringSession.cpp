// KeyringSession: the inner run is this very program (/proc/self/exe) with a filter, bounded by a
// generous deadline so that a keyring that waits for ever cannot hang the suite.
#include "support/KeyringSession.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testsupport {
namespace {

// Set only in the inner run's environment; isInside tests for it.
const char* const insideVariable = "QUORVEL_TEST_INSIDE_KEYRING";
// Two minutes for the whole inner run, daemon start included.
constexpr int innerRunDeadlineMilliseconds = 120000;

QProcessEnvironment innerEnvironment(const QString& home, const QString& runtime)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Dropping the caller's bus address makes the inner run use the bus that dbus-run-session
    // starts.
    environment.remove("DBUS_SESSION_BUS_ADDRESS");
    environment.insert("HOME", home);
    environment.insert("XDG_RUNTIME_DIR", runtime);
    // HOME, runtime and data folders all point into temporary folders, keeping keyring files out
    // of the user's.
    environment.insert("XDG_DATA_HOME", home + "/data");
    environment.insert(insideVariable, "1");
    // The shell command pipes this password into gnome-keyring-daemon --unlock.
    environment.insert("KEYRING_PASSWORD", "throwaway password");
    return environment;
}

} // namespace

bool KeyringSession::isInside()
{
    return qEnvironmentVariableIsSet(insideVariable);
}

void KeyringSession::expectPassesInside(const std::string& gtestFilter)
{
    // GTEST_SKIP returns from this function when either program is missing.
    for (const char* program : {"dbus-run-session", "gnome-keyring-daemon"}) {
        if (QStandardPaths::findExecutable(program).isEmpty())
            GTEST_SKIP() << program << " is not installed";
    }
    QTemporaryDir home;
    QTemporaryDir runtime;
    ASSERT_TRUE(home.isValid() && runtime.isValid());
    // Owner-only access on the runtime folder.
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess child;
    child.setProcessEnvironment(innerEnvironment(home.path(), runtime.path()));
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Inside sh -c, $0 and $1 are the program path and filter after the script; && runs the tests
    // only if the daemon started, and exec makes the test program's exit code the child's.
    child.start("dbus-run-session",
                {"--", "/bin/sh", "-c",
                 "printf %s \"$KEYRING_PASSWORD\" | gnome-keyring-daemon --unlock "
                 "--components=secrets >/dev/null && "
                 "exec \"$0\" --gtest_filter=\"$1\"",
                 QFile::symLinkTarget("/proc/self/exe"), QString::fromStdString(gtestFilter)});
    const bool ended = child.waitForFinished(innerRunDeadlineMilliseconds);
    // A run past the deadline is killed, then reported below with its output.
    if (!ended)
        child.kill();
    const std::string output = child.readAll().toStdString();
    ASSERT_TRUE(ended) << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
    // Exactly one passed test: a filter matching nothing prints "0 tests" and fails here.
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

} // namespace testsupport
