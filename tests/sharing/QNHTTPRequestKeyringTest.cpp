// Credentials in the real desktop keyring (a session of the test's own, see KeyringSession): a
// request that keeps its credentials saves them after the server took them; with the session's
// store empty, a new request finds them there; the keyring's own tool lists the entry; and no
// file of the temporary home or the settings holds the password in clear.
#include "RequestTestSupport.h"

#include "platform/foundation/KeyringSecretStore.h"
#include "sharing/fakes/ChallengingServer.h"
#include "support/KeyringSession.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

using testsupport::ChallengingServer;

namespace {

// The service name this test's entries are stored under, and the one secret-tool searches for
// below.
const QString testService = QStringLiteral("Quorvel keyring test");
// The account the challenging server accepts. Its password is also the text the file scan below
// looks for.
const ChallengingServer::Account ann{"ann", "kept in the keyring 7d1f", ""};

// With withCredentials false, the request must find them in the store. Credentials wait for the
// challenge, so each run first meets one refusal.
std::shared_ptr<QNHTTPRequest> keepingRequest(const ChallengingServer& server, bool withCredentials)
{
    auto request = QNHTTPRequest::requestWithURL(urlOf(server.url("/photos")));
    if (withCredentials) {
        request->setUsername(QString::fromStdString(ann.user));
        request->setPassword(QString::fromStdString(ann.password));
    }
    request->setUseKeychainPersistence(true);
    request->setShouldPresentCredentialsBeforeChallenge(false);
    return request;
}

// The saved credentials for this host, port, scheme and realm arrive through a callback. The
// function therefore waits for found to be set, and reports true only for ann's password.
bool savedInKeyring(unsigned short port)
{
    std::optional<bool> found;
    QNHTTPRequest::savedCredentialsForHost(
        "127.0.0.1", port, "http", QString::fromStdString(ChallengingServer::realm),
        [&](std::optional<HTTPCredentials> credentials) {
            found = credentials && credentials->password == QString::fromStdString(ann.password);
        });
    return waitUntil([&] { return found.has_value(); }) && *found;
}

// Every file under the folders, read whole, looking for text.
QStringList filesHolding(const QStringList& folders, const QByteArray& text)
{
    QStringList holding;
    for (const QString& folder : folders) {
        QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            // Files that cannot be opened are skipped instead of failing the scan.
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
                holding.append(file.fileName());
        }
    }
    return holding;
}

class QNHTTPRequestKeyringTest : public RequestTest {
protected:
    void keepAndFindInsideTheKeyring();
};

// Saves, clears the session, finds, lists with the keyring tool, scans files, then removes. Each
// step depends on the one before it.
void QNHTTPRequestKeyringTest::keepAndFindInsideTheKeyring()
{
    // Credentials go to the desktop keyring under testService rather than to the default store.
    SecretStore::setShared(std::make_unique<KeyringSecretStore>(testService));
    ChallengingServer server(ChallengingServer::Scheme::Basic, ann);
    server.protect("/photos");

    RecordingDelegate first;
    run(keepingRequest(server, true), first);
    ASSERT_EQ(first.count("finished"), 1);
    // Saving may complete after finished is reported, so the keyring is polled.
    ASSERT_TRUE(waitUntil([&] { return savedInKeyring(server.server().port()); }));

    // Drops the session's in-memory credentials, so the next request can only find them in the
    // keyring.
    QNHTTPRequest::clearSession();
    RecordingDelegate later;
    const auto request = keepingRequest(server, false);
    run(request, later);
    EXPECT_EQ(later.count("finished"), 1);
    // One retry happens: the first send carries no credentials, and the refusal makes the request
    // look them up and try again.
    EXPECT_EQ(request->authenticationRetryCount(), 1);

    // The label the keyring entry must carry: scheme, host with port, then realm.
    const QString key = QString("http-credentials http://127.0.0.1:%1 %2")
                            .arg(server.server().port())
                            .arg(QString::fromStdString(ChallengingServer::realm));
    QProcess tool;
    // Lists every entry whose server attribute is testService, labels included. Stderr is added so
    // that error output also appears in the failure message.
    tool.start("secret-tool", {"search", "--all", "server", testService});
    ASSERT_TRUE(tool.waitForFinished(30000));
    const QString listed =
        QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
    EXPECT_TRUE(listed.contains(key)) << listed.toStdString();

    // The password must appear in no file under home or the config, data and cache folders.
    const QStringList folders{qEnvironmentVariable("HOME"), qEnvironmentVariable("XDG_CONFIG_HOME"),
                              qEnvironmentVariable("XDG_DATA_HOME"),
                              qEnvironmentVariable("XDG_CACHE_HOME")};
    EXPECT_EQ(filesHolding(folders, QByteArray::fromStdString(ann.password)), QStringList());

    bool removed = false;
    // The entry is removed through the request class, and the callback must report success.
    QNHTTPRequest::removeCredentialsForHost("127.0.0.1", server.server().port(), "http",
                                            QString::fromStdString(ChallengingServer::realm),
                                            [&](bool ok, QString) { removed = ok; });
    EXPECT_TRUE(waitUntil([&] { return removed; }));
}

TEST_F(QNHTTPRequestKeyringTest, CredentialsKeptInTheDesktopKeyringServeANewSession)
{
    // Inside the keyring session the real checks run; outside it, the test hands itself to a new
    // session.
    if (testsupport::KeyringSession::isInside()) {
        keepAndFindInsideTheKeyring();
        return;
    }
    if (QStandardPaths::findExecutable("secret-tool").isEmpty())
        GTEST_SKIP() << "secret-tool is not installed";
    // Starts the keyring session and expects the tests matching this filter to pass inside it.
    testsupport::KeyringSession::expectPassesInside("QNHTTPRequestKeyringTest.*");
}

} // namespace
