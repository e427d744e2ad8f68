// The engine's settings: the service addresses and keys come from the settings with https
// defaults, an empty domain restores the setting's, and new credentials can clear the API host's
// cookies without touching other hosts'.
#include "platform/foundation/UserDefaults.h"
#include "platform/net/CookieJar.h"
#include "sharing/twitter/BXTwitterEngine.h"
#include "sharing/twitter/TwitterServiceSettings.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Two engines are compared: one made before the address settings are written shows the built-in
// values, and one made after shows the values read from them. Both keys are removed at the end so
// later tests start from the defaults.
TEST(BXTwitterEngineSettingsTest, AddressesAndKeysComeFromTheSettings)
{
    const BXTwitterEngine fresh(nullptr);
    EXPECT_EQ(BXTwitterEngine::version(), "1.0.8");
    EXPECT_EQ(fresh.clientName(), "BXTwitterEngine");
    EXPECT_EQ(fresh.clientSourceToken(), "bxtwitterengine");
    EXPECT_EQ(fresh.APIDomain(), "api.twitter.com/1");
    EXPECT_EQ(fresh.searchDomain(), "search.twitter.com");
    EXPECT_TRUE(fresh.usesSecureConnection());
    EXPECT_EQ(fresh.deliveryOptions(), 1);
    EXPECT_EQ(TwitterServiceSettings::accessTokenURL(),
              QUrl("https://api.twitter.com/oauth/access_token"));
    EXPECT_EQ(TwitterServiceSettings::imageHostURL(), QUrl("https://api.twitpic.com"));
    // Only the lengths of the built-in keys are pinned, so the test holds none of their contents.
    EXPECT_EQ(TwitterServiceSettings::consumerKey().size(), 21);
    EXPECT_EQ(TwitterServiceSettings::consumerSecret().size(), 41);
    EXPECT_EQ(TwitterServiceSettings::imageHostAPIKey().size(), 32);

    UserDefaults& settings = UserDefaults::standard();
    settings.setString(TwitterServiceSettings::APIKey, "https://localhost:8443/api/1/");
    settings.setString(TwitterServiceSettings::OAuthKey, "https://localhost:8443/oauth/");
    BXTwitterEngine engine(nullptr);
    EXPECT_EQ(engine.APIDomain(), "localhost:8443/api/1");
    // A domain set on the engine overrides the one from the settings.
    engine.setAPIDomain("elsewhere.example/2");
    EXPECT_EQ(engine.APIDomain(), "elsewhere.example/2");
    // An empty domain does not stay empty: the engine falls back to the domain from the settings,
    // not to the built-in one.
    engine.setAPIDomain("");
    EXPECT_EQ(engine.APIDomain(), "localhost:8443/api/1");
    // The OAuth setting also feeds the static URL, which appends access_token to the configured
    // path.
    EXPECT_EQ(TwitterServiceSettings::accessTokenURL(),
              QUrl("https://localhost:8443/oauth/access_token"));
    settings.removeObject(TwitterServiceSettings::APIKey);
    settings.removeObject(TwitterServiceSettings::OAuthKey);
}

// The same steps run with clearing off and then on. The shared jar is emptied before and after, so
// no cookie from here reaches other tests.
TEST(BXTwitterEngineSettingsTest, NewCredentialsClearTheAPIHostsCookiesWhenAsked)
{
    CookieJar& jar = CookieJar::shared();
    jar.removeAll();
    BXTwitterEngine engine(nullptr);
    for (const bool clears : {false, true}) {
        // Both cookies are set again on each pass because the clearing pass removes the API host's
        // cookie.
        jar.setCookie(Cookie("session", "1", "api.twitter.com"));
        jar.setCookie(Cookie("other", "2", "example.org"));
        engine.setClearsCookies(clears);
        engine.setUsername("ann", "password");
        // The API host's cookie is gone only when clearing was asked for. The other host's cookie
        // survives on both passes.
        EXPECT_EQ(jar.cookiesForURL(QUrl("https://api.twitter.com/1")).isEmpty(), clears);
        EXPECT_EQ(jar.cookiesForURL(QUrl("https://example.org/")).size(), 1);
    }
    // The credentials are stored whether or not cookies were cleared.
    EXPECT_EQ(engine.username(), "ann");
    EXPECT_EQ(engine.password(), "password");
    jar.removeAll();
}

} // namespace
