// Tokens read from reply bodies, and kept in the secret store by provider and prefix.
#include "platform/foundation/MemorySecretStore.h"
#include "sharing/oauth/OATokenStore.h"

#include <gtest/gtest.h>

namespace {

TEST(OATokenTest, ReadsKeyAndSecretFromAReplyBody)
{
    // The order of pairs does not matter and extra fields are ignored. Values are form-decoded
    // (%2B becomes "+", "+" becomes a space). An empty secret is accepted, but a missing secret,
    // an empty key or a body that is not a form gives no token.
    const std::vector<std::pair<const char*, std::optional<OAToken>>> cases{
        {"oauth_token=abc&oauth_token_secret=x%2By+z&user_id=7&screen_name=ann",
         OAToken("abc", "x+y z")},
        {"screen_name=ann&oauth_token_secret=s&oauth_token=k", OAToken("k", "s")},
        {"oauth_token=k&oauth_token_secret=", OAToken("k", "")},
        {"oauth_token=k", std::nullopt},
        {"oauth_token=&oauth_token_secret=s", std::nullopt},
        {"", std::nullopt},
        {"<html>Sign-in failed</html>", std::nullopt},
    };
    for (const auto& [body, expected] : cases)
        EXPECT_EQ(OAToken::fromHTTPResponseBody(body), expected) << body;
}

TEST(OATokenTest, StoreKeepsOneEntryPerProviderAndPrefixUntilRemoved)
{
    MemorySecretStore secrets;
    const OATokenStore store(&secrets);
    const OAToken token("1234-abc&=", "secret with spaces+é");
    std::optional<OAToken> loaded;
    const auto load = [&](const QString& provider, const QString& prefix) {
        // Reset before each load, so a callback that never runs shows as a mismatch instead of an
        // earlier result; the returned value relies on MemorySecretStore calling back before load
        // returns.
        loaded = OAToken("unset", "unset");
        store.load(provider, prefix, [&](std::optional<OAToken> value) { loaded = value; });
        return loaded;
    };

    store.store(token, "OAuth_provider", "Lumivex");
    store.store(OAToken("other", "s"), "key", "secure");
    // Two different provider and prefix pairs give two separate entries.
    EXPECT_EQ(secrets.count(), 2);
    EXPECT_EQ(load("OAuth_provider", "Lumivex"), token);
    EXPECT_EQ(load("key", "secure"), OAToken("other", "s"));
    EXPECT_EQ(load("OAuth_provider", "other prefix"), std::nullopt);

    bool removed = false;
    store.remove("OAuth_provider", "Lumivex",
                 [&](bool succeeded, QString) { removed = succeeded; });
    EXPECT_TRUE(removed);
    EXPECT_EQ(load("OAuth_provider", "Lumivex"), std::nullopt);
    // Removing one entry leaves the other provider's entry in place.
    EXPECT_EQ(load("key", "secure"), OAToken("other", "s"));
}

} // namespace
