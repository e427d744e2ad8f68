// The session's credential store: which entry a request finds (its URL first, then its origin,
// never another scheme, host or port; a realm once one is known) and how storing and removing
// tell one application of credentials from another.
#include "sharing/http/SessionCredentialStore.h"

#include <gtest/gtest.h>

namespace {

using Entry = SessionCredentialStore::Entry;

std::shared_ptr<const HTTPCredentials> pair(const char* user)
{
    return std::make_shared<const HTTPCredentials>(HTTPCredentials{user, "secret", ""});
}

Entry entryFor(const char* url, std::shared_ptr<const HTTPCredentials> credentials,
               const char* realm = "")
{
    Entry entry;
    entry.credentials = std::move(credentials);
    entry.url = QUrl(url);
    entry.authenticationScheme = "Basic";
    entry.authenticationRealm = realm;
    return entry;
}

TEST(SessionCredentialStoreTest, ARequestFindsItsURLFirstThenItsOriginOnly)
{
    SessionCredentialStore store;
    store.store(entryFor("https://photos.example/albums", pair("origin")));
    store.store(entryFor("https://photos.example/upload", pair("exact")));
    store.store(entryFor("https://photos.example/realm", pair("realm r"), "r"));
    struct Case {
        const char* url;
        bool answered;
        const char* realm;
        const char* expected; // the user found, empty for none
    };
    const std::vector<Case> cases{
        {"https://photos.example/upload", false, "", "exact"},
        {"https://photos.example/other", false, "", "origin"},
        {"https://photos.example:443/other", false, "", "origin"},
        {"https://PHOTOS.example/other", false, "", "origin"},
        {"http://photos.example/upload", false, "", ""},
        {"https://photos.example:8443/upload", false, "", ""},
        {"https://www.photos.example/upload", false, "", ""},
        // Once answered, an entry with a realm must be for the realm asked.
        {"https://photos.example/realm", true, "r", "realm r"},
        {"https://photos.example/realm", true, "other", "origin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url + std::string(" ") + c.realm);
        const auto found = store.findForURL(QUrl(c.url), c.answered, c.realm);
        EXPECT_EQ(found ? found->credentials->user : QString(), c.expected);
    }
}

TEST(SessionCredentialStoreTest, StoringReplacesTheSameApplicationAndRemovingTakesOnlyIt)
{
    SessionCredentialStore store;
    const auto first = pair("ann");
    store.store(entryFor("https://a.example/", first));
    store.store(entryFor("https://a.example/", first, "again")); // the very same credentials
    store.store(entryFor("https://a.example/", pair("ann")));    // equal ones for the same URL
    ASSERT_EQ(store.entries().size(), 1u) << "repeated requests do not pile up entries";
    EXPECT_EQ(store.entries()[0].authenticationRealm, "");

    const auto other = pair("ann");
    store.store(entryFor("https://b.example/", other)); // equal, but for another URL
    ASSERT_EQ(store.entries().size(), 2u);
    store.remove(pair("ann")); // an equal object is not the one stored
    EXPECT_EQ(store.entries().size(), 2u);
    store.remove(other);
    ASSERT_EQ(store.entries().size(), 1u);
    EXPECT_EQ(store.entries()[0].url, QUrl("https://a.example/"));

    Entry proxy;
    proxy.credentials = pair("proxy user");
    proxy.host = "proxy.example";
    proxy.port = 3128;
    store.store(proxy);
    EXPECT_EQ(store.findForProxy("proxy.example", 3128)->credentials->user, "proxy user");
    EXPECT_FALSE(store.findForProxy("proxy.example", 8080));
    store.clear();
    EXPECT_TRUE(store.entries().empty());
}

} // namespace
