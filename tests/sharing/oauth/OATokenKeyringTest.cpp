// Tokens in the real desktop keyring of a session of the test's own (KeyringSession): a token is
// stored, a fresh store reads it back, and after removal it is gone.
#include "sharing/RequestTestSupport.h"

#include "platform/foundation/KeyringSecretStore.h"
#include "sharing/oauth/OATokenStore.h"
#include "support/KeyringSession.h"

namespace {

// Service name shared by the writing store and every fresh reading store, so they all see the same
// keyring entries.
const QString testService = QStringLiteral("Quorvel keyring test");

// Runs a write or remove whose completion comes later and waits for it. A failure is reported with
// the store's message; an ASSERT on timeout returns only from this helper.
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
    // A new KeyringSecretStore per call, so the token is read back through a store other than the
    // one that wrote it.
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
    expectWritten(
        [&](auto done) { store.store(token, "OAuth_provider", "Lumivex", std::move(done)); });
    EXPECT_EQ(loadWithFreshStore(), token);
    expectWritten([&](auto done) { store.remove("OAuth_provider", "Lumivex", std::move(done)); });
    EXPECT_EQ(loadWithFreshStore(), std::nullopt);
}

TEST(OATokenKeyringTest, TokenStaysInTheDesktopKeyringUntilRemoved)
{
    // The round trip runs only inside a KeyringSession; outside it the test only calls
    // expectPassesInside with a filter matching this suite.
    if (testsupport::KeyringSession::isInside()) {
        roundTripInsideTheKeyring();
        return;
    }
    testsupport::KeyringSession::expectPassesInside("OATokenKeyringTest.*");
}

} // namespace
