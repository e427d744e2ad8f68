// What the Tumblr panel reads from the service's replies (the blogs, a refusal's message), which
// blog names it sends, and the addresses it builds from its settings.
#include "sharing/tumblr/TumblrReply.h"
#include "sharing/tumblr/TumblrServiceSettings.h"

#include "platform/foundation/UserDefaults.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// A reply that parses yields a list, possibly empty, while one that is not JSON or is empty yields
// nullopt. An entry without a title takes its name as the title, and an entry without a string
// name is left out without dropping the others.
TEST(TumblrRepliesTest, BlogsAreReadInOrderAndUnusableEntriesLeftOut)
{
    struct Case {
        const char* name;
        QString reply;
        std::optional<TumblrBlogs> blogs;
    };
    const std::vector<Case> cases{
        {"two blogs",
         R"({"response":{"user":{"blogs":[{"name":"ann","title":"Ann"},{"name":"b-2","title":"B"}]}}})",
         TumblrBlogs{{"ann", "Ann"}, {"b-2", "B"}}},
        {"no title", R"({"response":{"user":{"blogs":[{"name":"ann"}]}}})",
         TumblrBlogs{{"ann", "ann"}}},
        {"no name",
         R"({"response":{"user":{"blogs":[{"title":"Nameless"},{"name":"ann","title":"A"}]}}})",
         TumblrBlogs{{"ann", "A"}}},
        {"a name of the wrong kind",
         R"({"response":{"user":{"blogs":[{"name":7,"title":"Seven"}]}}})", TumblrBlogs{}},
        {"no blogs member", R"({"response":{"user":{}}})", TumblrBlogs{}},
        {"blogs not a list", R"({"response":{"user":{"blogs":"ann"}}})", TumblrBlogs{}},
        {"not JSON", "<html>Service unavailable</html>", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // EXPECT_EQ on optionals tells an empty list apart from nullopt, so "no blogs member" and
        // "not JSON" cannot pass for each other.
        EXPECT_EQ(TumblrReply::blogs(c.reply), c.blogs);
    }
}

TEST(TumblrRepliesTest, ARefusalsFirstErrorMessageIsFound)
{
    struct Case {
        QString reply;
        QString message;
    };
    // Only a "message" in the first entry of an errors list counts; an entry that has only a
    // title, an empty list, an errors object, a reply with no errors, and plain text all give an
    // empty string.
    const std::vector<Case> cases{
        {R"({"errors":[{"message":"First"},{"message":"Second"}]})", "First"},
        {R"({"meta":{"status":401},"errors":[{"title":"Unauthorized"}]})", ""},
        {R"({"errors":[]})", ""},
        {R"({"errors":{"message":"not a list"}})", ""},
        {R"({"meta":{"status":500}})", ""},
        {"Internal Server Error", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        EXPECT_EQ(TumblrReply::firstErrorMessage(c.reply), c.message);
    }
}

TEST(TumblrRepliesTest, OnlyHostLabelsAreSentAsBlogNames)
{
    // Only ASCII letters, digits and hyphens pass, in either case; empty names and names with a
    // dot, slash, query, fragment, space, at sign, non-ASCII letter or percent sign are refused.
    const std::vector<std::pair<QString, bool>> cases{
        {"ann", true},       {"Ann-2024", true},  {"", false},        {"ann.example.org", false},
        {"ann/../x", false}, {"ann?x=1", false},  {"ann#top", false}, {"ann b", false},
        {"ann@evil", false}, {"\u00e4nn", false}, {"ann%2F", false},
    };
    for (const auto& [name, sendable] : cases) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(TumblrBlog::isSendableName(name), sendable);
    }
}

TEST(TumblrRepliesTest, AddressesHangBelowEachSitesOwnPath)
{
    UserDefaults& defaults = UserDefaults::standard();
    // The sign-in site has a path with a trailing slash, so the OAuth paths must land under
    // /tumblr/ and not replace it.
    defaults.setString(TumblrServiceSettings::authKey, "https://auth.test/tumblr/");
    // The API site has a port but no path, so its root becomes "/" and the API paths go right
    // below it.
    defaults.setString(TumblrServiceSettings::APIKey, "https://api.test:8443");
    defaults.setString(TumblrServiceSettings::blogDomainKey, "blogs.test");
    EXPECT_EQ(TumblrServiceSettings::requestTokenURL(),
              QUrl("https://auth.test/tumblr/oauth/request_token"));
    EXPECT_EQ(TumblrServiceSettings::accessTokenURL(),
              QUrl("https://auth.test/tumblr/oauth/access_token"));
    // The token is percent-encoded in the query: the space becomes %20 and the & becomes %26, so
    // it cannot start a second parameter.
    EXPECT_EQ(TumblrServiceSettings::authorizeURL("t k&n"),
              QUrl("https://auth.test/tumblr/oauth/authorize?oauth_token=t%20k%26n"));
    EXPECT_EQ(TumblrServiceSettings::APIRootURL(), QUrl("https://api.test:8443/"));
    EXPECT_EQ(TumblrServiceSettings::userInfoURL(), QUrl("https://api.test:8443/v2/user/info"));
    // The post host is the blog name followed by the blog domain setting.
    EXPECT_EQ(TumblrServiceSettings::postURL("ann"),
              QUrl("https://api.test:8443/v2/blog/ann.blogs.test/post"));
    // These keys were set directly, not through a fixture, so the test removes them itself, and
    // the last check reads the built-in defaults.
    for (const QString& key : {TumblrServiceSettings::authKey, TumblrServiceSettings::APIKey,
                               TumblrServiceSettings::blogDomainKey})
        defaults.removeObject(key);
    EXPECT_EQ(TumblrServiceSettings::userInfoURL().scheme(), "https") << "the defaults are https";
}

} // namespace
