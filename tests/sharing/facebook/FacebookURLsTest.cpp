// Addresses the Facebook panel builds and reads: parameters appended with their URL-text escapes,
// values read from the dialog's answer split before they are unescaped, and the access token
// taken only from the answer sent to the application's own address, in its expected form.
#include "sharing/facebook/FacebookURLs.h"
#include "platform/foundation/UserDefaults.h"
#include "sharing/facebook/FacebookServiceSettings.h"
#include "support/QtPrinters.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

#include <set>

namespace {

using FacebookURLs::Parameters;

// The default redirect address, from the default application id, that the token and denial cases
// are checked against.
const QUrl redirect("fb813406295517340://authorize");

TEST(FacebookURLsTest, AddsParametersEscapedAsURLText)
{
    struct Case {
        QString url;
        Parameters parameters;
        QString expected;
    };
    // No parameters leave the address untouched, with no "?". Parameters follow an existing query
    // after "&", and several come out in key order, access_token before next. Inside values "/",
    // "?", ":", "&", "=" and "!*'();@+$," stay as they are, while "%", space, "#", "[", "]" and
    // quotes are escaped and non-ASCII goes out as UTF-8 escapes.
    const Case cases[] = {
        {"https://graph.example.com/me", {}, "https://graph.example.com/me"},
        {"https://graph.example.com/me",
         {{"access_token", "EAAB-x_1"}},
         "https://graph.example.com/me?access_token=EAAB-x_1"},
        {"https://graph.example.com/me?fields=name",
         {{"access_token", "T"}},
         "https://graph.example.com/me?fields=name&access_token=T"},
        {"https://www.example.com/logout.php",
         {{"next", "https://x.example/a?b=c&d=e:f"}, {"access_token", "T"}},
         "https://www.example.com/logout.php?access_token=T&next=https://x.example/a?b=c&d=e:f"},
        {"https://g.example/p",
         {{"v", "100% #1 [x] \"q\""}},
         "https://g.example/p?v=100%25%20%231%20%5Bx%5D%20%22q%22"},
        {"https://g.example/p",
         {{"v", QString::fromUtf8("Åsa")}},
         "https://g.example/p?v=%C3%85sa"},
        {"https://g.example/p", {{"v", "!*'();@+$,"}}, "https://g.example/p?v=!*'();@+$,"},
    };
    for (const Case& c : cases) {
        const QUrl built = FacebookURLs::urlByAddingParameters(QUrl(c.url), c.parameters);
        // The built address must be valid too, and it is compared in fully encoded form so the
        // escapes are compared exactly as sent.
        EXPECT_TRUE(built.isValid()) << c.expected.toStdString();
        EXPECT_EQ(built.toString(QUrl::FullyEncoded), c.expected);
    }
}

TEST(FacebookURLsTest, GraphAddressesFollowTheSettingWithTheToken)
{
    UserDefaults& settings = UserDefaults::standard();
    // The token is added as access_token; once the setting changes, the path joins the stored
    // base's own path.
    EXPECT_EQ(FacebookURLs::graphURL("/me/albums", "T-1").toString(),
              "https://graph.facebook.com/me/albums?access_token=T-1");
    settings.setString(FacebookServiceSettings::graphKey, "https://localhost:4443/graph/");
    EXPECT_EQ(FacebookURLs::graphURL("/me", "T").toString(),
              "https://localhost:4443/graph/me?access_token=T");
    settings.removeObject(FacebookServiceSettings::graphKey);
}

TEST(FacebookURLsTest, SignInDialogAsksForTheAnswerAtTheApplicationsAddress)
{
    UserDefaults& settings = UserDefaults::standard();
    settings.setString(FacebookServiceSettings::dialogKey, "http://127.0.0.1:8080");
    settings.setString(FacebookServiceSettings::appIDKey, "12345");
    const QUrl dialog = FacebookURLs::signInURL();
    // The base and path are compared without the query; the parameters are compared as a decoded
    // set, so their order does not matter.
    EXPECT_EQ(dialog.toString(QUrl::RemoveQuery), "http://127.0.0.1:8080/dialog/oauth");
    std::set<std::pair<QString, QString>> pairs;
    for (const auto& [key, value] : QUrlQuery(dialog).queryItems(QUrl::FullyDecoded))
        pairs.emplace(key, value);
    const std::set<std::pair<QString, QString>> expected{
        {"client_id", "12345"},
        {"type", "user_agent"},
        {"display", "touch"},
        {"sdk", "ios"},
        {"scope", "photo_upload,user_photos,read_friendlists,friends_photos,read_stream"},
        {"redirect_uri", "fb12345://authorize"},
    };
    EXPECT_EQ(pairs, expected);
    // Decoded, redirect_uri is plain text, but in the encoded query its ":" and "/" are escaped,
    // unlike values added by urlByAddingParameters.
    EXPECT_TRUE(
        dialog.query(QUrl::FullyEncoded).contains("redirect_uri=fb12345%3A%2F%2Fauthorize"));
    settings.removeObject(FacebookServiceSettings::dialogKey);
    settings.removeObject(FacebookServiceSettings::appIDKey);
}

// The log-out page gets the token and, escaped twice over, the older sign-in page to go on to.
TEST(FacebookURLsTest, LogOutPageCarriesTheTokenAndWhereToGoNext)
{
    UserDefaults& settings = UserDefaults::standard();
    settings.setString(FacebookServiceSettings::wwwKey, "https://127.0.0.1:8443/www");
    settings.setString(FacebookServiceSettings::graphKey, "https://127.0.0.1:9443");
    const QUrl logOut = FacebookURLs::logOutURL("EAAB-x_1");
    EXPECT_EQ(logOut.toString(QUrl::RemoveQuery), "https://127.0.0.1:8443/www/logout.php");
    const QUrlQuery query(logOut);
    EXPECT_EQ(query.queryItemValue("access_token"), "EAAB-x_1");
    // Read once fully decoded, the value must still hold no "&", so the next page's own parameters
    // stay inside it; the loop then undoes two more rounds of escapes to reach the plain address.
    QString next = query.queryItemValue("next", QUrl::FullyDecoded);
    EXPECT_FALSE(next.contains('&')) << "the next page's own parameters stay inside the value";
    for (int i = 0; i < 2; ++i)
        next = QUrl::fromPercentEncoding(next.toUtf8());
    const QUrl legacy(next);
    // The next page is built on the Graph setting, not the www one, and carries the default app id
    // and its own redirect.
    EXPECT_EQ(legacy.toString(QUrl::RemoveQuery), "https://127.0.0.1:9443/oauth/authorize");
    const QUrlQuery legacyQuery(legacy);
    EXPECT_EQ(legacyQuery.queryItemValue("client_id"), "813406295517340");
    EXPECT_EQ(legacyQuery.queryItemValue("redirect_uri"), "fbconnect://success");
    EXPECT_EQ(legacyQuery.queryItemValue("type"), "user_agent");
    EXPECT_EQ(legacyQuery.queryItemValue("scope"),
              "user_photos,user_videos,publish_stream,user_likes,photo_upload");
    settings.removeObject(FacebookServiceSettings::wwwKey);
    settings.removeObject(FacebookServiceSettings::graphKey);
}

TEST(FacebookURLsTest, RecognisesTheHomePage)
{
    // Only https on the www host with exactly the path /home.php counts; a query or fragment may
    // follow, but a longer path, plain http, another host or another page does not.
    const std::pair<QString, bool> cases[] = {
        {"https://www.facebook.com/home.php", true},
        {"https://www.facebook.com/home.php?ref=logout#top", true},
        {"https://www.facebook.com/home.php/x", false},
        {"http://www.facebook.com/home.php", false},
        {"https://m.facebook.com/home.php", false},
        {"https://www.facebook.com/login.php", false},
    };
    for (const auto& [url, home] : cases)
        EXPECT_EQ(FacebookURLs::isHomePage(QUrl(url)), home) << url.toStdString();
}

// With no fragment nothing is read, even when the query holds the key. With a fragment the query
// is the fallback: "?access_token=Q#expires_in=0" gives Q, and when both hold the key the
// fragment's T wins.
TEST(FacebookURLsTest, ReadsValuesFromTheFragmentThenTheRest)
{
    struct Case {
        QString url;
        QString key;
        std::optional<QString> expected;
    };
    // Pairs are split before unescaping, so "state=a%26b%3Dc" gives "a&b=c" and an escaped
    // "access_token%3DX" inside another value is never read as a key. Keys are unescaped too
    // ("error%5Freason"), and of two equal keys the later wins ("a=b=c&a=d" gives "d").
    const Case cases[] = {
        {"fb1://authorize?access_token=Q", "access_token", std::nullopt},
        {"fb1://authorize#access_token=T&expires_in=0", "access_token", "T"},
        {"fb1://authorize#access_token=T&expires_in=0", "expires_in", "0"},
        {"fb1://authorize#expires_in=0", "access_token", std::nullopt},
        {"fb1://authorize?access_token=Q#expires_in=0", "access_token", "Q"},
        {"fb1://authorize?access_token=Q#access_token=T", "access_token", "T"},
        {"fb1://authorize#state=a%26b%3Dc&access_token=T", "state", "a&b=c"},
        {"fb1://authorize#state=a%26access_token%3DX", "access_token", std::nullopt},
        {"fb1://authorize#note=caf%C3%A9%20au%20lait", "note", QString::fromUtf8("café au lait")},
        {"fb1://authorize#a=b=c&a=d", "a", "d"},
        {"fb1://authorize#error%5Freason=user_denied", "error_reason", "user_denied"},
        {"fb1://authorize#", "access_token", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FacebookURLs::valueFromURL(QUrl(c.url), c.key), c.expected)
            << c.url.toStdString() << " " << c.key.toStdString();
}

TEST(FacebookURLsTest, TakesTheTokenOnlyFromTheDialogsAnswer)
{
    struct Case {
        QString url;
        std::optional<QString> token;
        bool denial;
    };
    // The scheme and host match case-insensitively, but the app id in the scheme and the host
    // "authorize" must match, and the token is read only from the fragment. An empty token, or one
    // that decodes to hold ".", a space, a newline, "&" or "<", gives nothing. A denial counts in
    // the query or the fragment, only with user_denied and only at the redirect address.
    const Case cases[] = {
        {"fb813406295517340://authorize#access_token=EAAB-x_9Z&expires_in=0", "EAAB-x_9Z", false},
        {"FB813406295517340://Authorize#access_token=T", "T", false},
        {"fb813406295517340://authorize?access_token=T", std::nullopt, false},
        {"fb813406295517340://authorize?error_reason=user_denied#_=_", std::nullopt, true},
        {"fb813406295517340://authorize#error_reason=user_denied", std::nullopt, true},
        {"fb813406295517340://authorize#error_reason=other", std::nullopt, false},
        {"fb99://authorize#access_token=T", std::nullopt, false},
        {"fb813406295517340://elsewhere#access_token=T", std::nullopt, false},
        {"https://m.facebook.com/dialog/oauth#access_token=T", std::nullopt, false},
        {"https://evil.example/?error_reason=user_denied#access_token=T", std::nullopt, false},
        {"fb813406295517340://authorize#access_token=", std::nullopt, false},
        {"fb813406295517340://authorize#access_token=T.x", std::nullopt, false},
        {"fb813406295517340://authorize#access_token=T%20x", std::nullopt, false},
        {"fb813406295517340://authorize#access_token=T%0A", std::nullopt, false},
        {"fb813406295517340://authorize#access_token=T%26debug%3D1", std::nullopt, false},
        {"fb813406295517340://authorize#access_token=%3Cscript%3E", std::nullopt, false},
    };
    for (const Case& c : cases) {
        // The expected redirect is passed in, so these cases do not depend on the stored
        // application id.
        EXPECT_EQ(FacebookURLs::accessTokenFromRedirect(QUrl(c.url), redirect), c.token)
            << c.url.toStdString();
        EXPECT_EQ(FacebookURLs::isUserDenial(QUrl(c.url), redirect), c.denial)
            << c.url.toStdString();
    }
}

} // namespace
