// The remembered account with the real desktop keyring (KeyringSession), across a restart: a
// sign-in files the password and the token there, the next run's panel gets the password back
// when the keyring answers and can share at once, and log-out leaves nothing in the keyring.
#include "StdText.h"
#include "TwitterPanelTest.h"

#include "kit/QKTextView.h"
#include "platform/foundation/KeyringSecretStore.h"
#include "sharing/oauth/OATokenStore.h"
#include "sharing/twitter/TwitterAccount.h"
#include "support/KeyringSession.h"

using testsupport::TwitterFake;

namespace {

const QString testService = QStringLiteral("Quorvel Twitter panel test");

class TwitterPanelKeyringTest : public TwitterPanelTest {
protected:
    // The keyring as a newly started program reaches it.
    static void startWithTheKeyring()
    {
        SecretStore::setShared(std::make_unique<KeyringSecretStore>(testService));
    }

    // Waits until a fresh reader finds the entry present, or absent.
    static bool waitForEntry(const QString& key, bool present)
    {
        return waitUntil([&] { return readWithFreshStore(key).has_value() == present; });
    }

    static std::optional<QString> readWithFreshStore(const QString& key)
    {
        KeyringSecretStore keyring(testService);
        bool answered = false;
        std::optional<QString> secret;
        keyring.readSecret(key, [&](std::optional<QString> value, QString) {
            secret = value;
            answered = true;
        });
        return waitUntil([&] { return answered; }) ? secret : std::nullopt;
    }
};

TEST_F(TwitterPanelKeyringTest, TheAccountComesBackFromTheKeyringAfterARestart)
{
    if (!testsupport::KeyringSession::isInside()) {
        testsupport::KeyringSession::expectPassesInside("TwitterPanelKeyringTest.*");
        return;
    }
    const QString tokenEntry =
        OATokenStore::entryName(TwitterAccount::tokenProvider, TwitterAccount::tokenPrefix);
    startWithTheKeyring();
    auto first = makePanel();
    shareWithRightCredentials(*first);
    ASSERT_TRUE(waitForEntry(TwitterAccount::passwordEntry, true));
    ASSERT_TRUE(waitForEntry(tokenEntry, true));
    first.reset();

    startWithTheKeyring();
    recorder.clear();
    auto next = makePanel();
    EXPECT_EQ(next->usernameTextField()->string(), q(TwitterFake::username));
    ASSERT_TRUE(waitUntil([&] { return recorder.count("changed") == 1; }))
        << "the password arrives";
    EXPECT_TRUE(next->canUpload());
    shareAndWait(*next);
    EXPECT_EQ(imageHost.uploads().size(), 2u) << "the second sign-in used the stored password";

    next->logout();
    EXPECT_TRUE(waitForEntry(TwitterAccount::passwordEntry, false));
    EXPECT_TRUE(waitForEntry(tokenEntry, false));
}

} // namespace
