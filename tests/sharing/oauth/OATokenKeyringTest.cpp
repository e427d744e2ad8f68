// Tokens in the real desktop keyring: a gnome-keyring daemon, unlocked with a throwaway password,
// on a session bus of the test's own with a temporary HOME and runtime folder. The test starts that
// world with dbus-run-session and runs itself again inside it; there the round trip runs: a token
// is stored, a fresh store reads it back, and after removal it is gone.
#include "sharing/RequestTestSupport.h"

#include "platform/foundation/KeyringSecretStore.h"
#include "sharing/oauth/OATokenStore.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const char* const insideKeyringVariable = "QUORVEL_TEST_INSIDE_KEYRING";
const QString testService = QStringLiteral("Quorvel keyring test");

void expectWritten(const std::function<void(SecretStore::WriteCompletion)>& operation)
{
    std::optional<bool> succeeded;
    QString message;
    operation([&](bool ok, QString error) {
        succeeded = ok;
        message = error;
    });
    ASSERT_TRUE(waitUntil([&] { return succeeded.has_value(); }));
    EXPECT_TRUE(*succeeded) << message.toStdString();
}

std::optional<OAToken> loadWithFreshStore()
{
    KeyringSecretStore keyring(testService);
    bool answered = false;
    std::optional<OAToken> token;
    OATokenStore(&keyring).load("OAuth_provider", "Lumivex", [&](std::optional<OAToken> value) {
        token = value;
        answered = true;
    });
    EXPECT_TRUE(waitUntil([&] { return answered; }));
    return token;
}

void roundTripInsideTheKeyring()
{
    KeyringSecretStore keyring(testService);
    const OATokenStore store(&keyring);
    const OAToken token("42-issued token", "secret/with=odd+characters é");
    expectWritten([&](auto done) { store.store(token, "OAuth_provider", "Lumivex", std::move(done)); });
    EXPECT_EQ(loadWithFreshStore(), token);
    expectWritten([&](auto done) { store.remove("OAuth_provider", "Lumivex", std::move(done)); });
    EXPECT_EQ(loadWithFreshStore(), std::nullopt);
}

TEST(OATokenKeyringTest, TokenStaysInTheDesktopKeyringUntilRemoved)
{
    if (qEnvironmentVariableIsSet(insideKeyringVariable)) {
        roundTripInsideTheKeyring();
        return;
    }
    for (const char* program : {"dbus-run-session", "gnome-keyring-daemon"}) {
        if (QStandardPaths::findExecutable(program).isEmpty())
            GTEST_SKIP() << program << " is not installed";
    }
    QTemporaryDir home;
    QTemporaryDir runtime;
    ASSERT_TRUE(home.isValid() && runtime.isValid());
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DBUS_SESSION_BUS_ADDRESS");
    environment.insert("HOME", home.path());
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    environment.insert("XDG_DATA_HOME", home.path() + "/data");
    environment.insert(insideKeyringVariable, "1");
    environment.insert("KEYRING_PASSWORD", "throwaway password");
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start("dbus-run-session",
                {"--", "/bin/sh", "-c",
                 "printf %s \"$KEYRING_PASSWORD\" | gnome-keyring-daemon --unlock --components=secrets >/dev/null && "
                 "exec \"$0\" --gtest_filter=OATokenKeyringTest.*",
                 QFile::symLinkTarget("/proc/self/exe")});
    const bool ended = child.waitForFinished(120000);
    if (!ended)
        child.kill();
    const std::string output = child.readAll().toStdString();
    ASSERT_TRUE(ended) << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

} // namespace
