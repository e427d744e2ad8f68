// Reading the browser's callback: which addresses count as the callback, and how each service's
// sign-in splits the query (Tumblr's leaves every part as written, Flickr's decodes it).
#include "sharing/OAuthCallbackURL.h"
#include "sharing/TumblrCallback.h"
#include "sharing/flickr/OFExtractURLQueryParameter.h"

#include <gtest/gtest.h>

namespace {

using Parameters = OAuthCallbackURL::QueryParameters;

TEST(OAuthCallbackURLTest, OnlyTheCallbackAddressWithTokenAndVerifierIsTaken)
{
    struct Case {
        const char* url;
        bool taken;
        QString token, verifier, state;
    };
    // Only scheme quorvel with host callback and no path is taken, and both oauth_token and
    // oauth_verifier must be present. Their order, a state and extra parts do not matter.
    const std::vector<Case> cases{
        {"quorvel://callback?oauth_token=a&oauth_verifier=b", true, "a", "b", ""},
        {"quorvel://callback?", false, {}, {}, {}},
        {"quorvel://callbackx?oauth_token=a&oauth_verifier=b", false, {}, {}, {}},
        {"quorvel://callback?state=0f1e2d&oauth_token=a&oauth_verifier=b", true, "a", "b",
         "0f1e2d"},
        {"quorvel://callback?oauth_verifier=b&oauth_token=a&extra", true, "a", "b", ""},
        {"quorvel://callback?oauth_token=a", false, {}, {}, {}},
        {"quorvel://callback?oauth_verifier=b", false, {}, {}, {}},
        {"quorvel://callback/?oauth_token=a&oauth_verifier=b", false, {}, {}, {}},
        {"quorvel://callback", false, {}, {}, {}},
        {"https://callback?oauth_token=a&oauth_verifier=b", false, {}, {}, {}},
        {"quorvel://callback?oauth_token=a%2Fb&oauth_verifier=c%3D", true, "a%2Fb", "c%3D", ""},
        {"quorvel://callback?oauth_token=&oauth_verifier=", true, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Outputs start as "untouched", so the checks below also prove that a refused address
        // leaves them unwritten.
        QString token = "untouched", verifier = "untouched";
        EXPECT_EQ(TumblrCallback::extractFromCallbackURL(QUrl(c.url), token, verifier), c.taken);
        EXPECT_EQ(token, c.taken ? c.token : "untouched");
        EXPECT_EQ(verifier, c.taken ? c.verifier : "untouched");
        // The generic extract with the Tumblr splitter must take exactly the same addresses, and
        // it reports an empty state when none is given.
        const auto parameters = OAuthCallbackURL::extract(QUrl(c.url), OAuthCallbackURL::base,
                                                          TumblrCallback::ExtractURLQueryParameter);
        ASSERT_EQ(parameters.has_value(), c.taken);
        if (parameters) {
            EXPECT_EQ(parameters->state, c.state);
        }
    }
}

TEST(OAuthCallbackURLTest, EachServiceSplitsTheQueryItsOwnWay)
{
    struct Case {
        const char* query;
        Parameters asWritten; // Tumblr's
        Parameters decoded;   // Flickr's
    };
    const std::vector<Case> cases{
        {"a=1&b=2&a=3", {{"a", "3"}, {"b", "2"}}, {{"a", "3"}, {"b", "2"}}},
        {"a=1&flag&b=", {{"a", "1"}, {"b", ""}}, {{"a", "1"}, {"b", ""}}},
        {"k=v=w", {{"k", "v"}}, {{"k", "v=w"}}},
        {"x=a%20b&y=%3D&z=a+b",
         {{"x", "a%20b"}, {"y", "%3D"}, {"z", "a+b"}},
         {{"x", "a b"}, {"y", "="}, {"z", "a+b"}}},
        {"t=a%26b%3Dc", {{"t", "a%26b%3Dc"}}, {{"t", "a&b=c"}}},
        {"n%C3%A4me=%C3%BC", {{"n%C3%A4me", "%C3%BC"}}, {{"n\u00e4me", "\u00fc"}}},
        {"", {}, {}},
        {"&&=", {{"", ""}}, {{"", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(TumblrCallback::ExtractURLQueryParameter(c.query), c.asWritten);
        EXPECT_EQ(OFExtractURLQueryParameter(c.query), c.decoded);
    }
}

TEST(OAuthCallbackURLTest, FlickrsCallbackValuesAreDecoded)
{
    // The same address handling as Tumblr's, but the token, verifier and state come out decoded.
    const auto parameters = OAuthCallbackURL::extract(
        QUrl("quorvel://callback?state=ab&oauth_token=72157-a%2Fb&oauth_verifier=5d%3D"),
        OAuthCallbackURL::base, OFExtractURLQueryParameter);
    ASSERT_TRUE(parameters);
    EXPECT_EQ(parameters->requestToken, "72157-a/b");
    EXPECT_EQ(parameters->verifier, "5d=");
    EXPECT_EQ(parameters->state, "ab");
}

} // namespace
