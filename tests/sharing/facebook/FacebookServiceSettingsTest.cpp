// The Facebook addresses and the application id are settings with https defaults; the sign-in
// answer's address follows the application id.
#include "sharing/facebook/FacebookServiceSettings.h"
#include "platform/foundation/UserDefaults.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(FacebookServiceSettingsTest, AddressesAndIdComeFromTheSettings)
{
    // With nothing stored each address comes from its https default, and the redirect address is
    // "fb" followed by the application id and "://authorize".
    EXPECT_EQ(FacebookServiceSettings::dialogURL(), QUrl("https://m.facebook.com/dialog/oauth"));
    EXPECT_EQ(FacebookServiceSettings::graphURL("/me"), QUrl("https://graph.facebook.com/me"));
    EXPECT_EQ(FacebookServiceSettings::wwwURL("/logout.php"),
              QUrl("https://www.facebook.com/logout.php"));
    EXPECT_EQ(FacebookServiceSettings::appID(), "813406295517340");
    EXPECT_EQ(FacebookServiceSettings::redirectURL(), QUrl("fb813406295517340://authorize"));

    UserDefaults& settings = UserDefaults::standard();
    settings.setString(FacebookServiceSettings::dialogKey, "http://127.0.0.1:8080/fake/");
    settings.setString(FacebookServiceSettings::wwwKey, "https://localhost:8443");
    settings.setString(FacebookServiceSettings::appIDKey, "12345");
    EXPECT_EQ(FacebookServiceSettings::dialogURL(),
              QUrl("http://127.0.0.1:8080/fake/dialog/oauth"));
    EXPECT_EQ(FacebookServiceSettings::wwwURL("/home.php"),
              QUrl("https://localhost:8443/home.php"));
    EXPECT_EQ(FacebookServiceSettings::redirectURL(), QUrl("fb12345://authorize"));
    // The keys are removed so later tests see the defaults; EXPECT_EQ does not stop the test, so
    // this cleanup still runs after a failed expectation.
    for (const QString& key : {FacebookServiceSettings::dialogKey, FacebookServiceSettings::wwwKey,
                               FacebookServiceSettings::appIDKey})
        settings.removeObject(key);
}

} // namespace
