// Which answers redirect, what the next request keeps, and where a redirect may lead.
#include "sharing/http/RedirectRule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Kind = RedirectRule::Kind;
using Target = RedirectRule::Target;

// Without RFC 2616 behaviour, 301 and 302 switch to GET just as 303 does; with it, only 303
// switches and 301 and 302 repeat the request. 307 always repeats the request.
TEST(RedirectRuleTest, StatusAndBehaviourChooseTheNextRequest)
{
    struct Case {
        int status;
        bool rfc2616;
        Kind expected;
    };
    // Codes outside 301, 302, 303 and 307 give None, including 308 and 304, and 401 with either
    // behaviour.
    const std::vector<Case> cases{
        {301, false, Kind::SwitchToGet},  {302, false, Kind::SwitchToGet},
        {303, false, Kind::SwitchToGet},  {307, false, Kind::RepeatRequest},
        {301, true, Kind::RepeatRequest}, {302, true, Kind::RepeatRequest},
        {303, true, Kind::SwitchToGet},   {307, true, Kind::RepeatRequest},
        {200, false, Kind::None},         {304, false, Kind::None},
        {308, false, Kind::None},         {401, true, Kind::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.status << (c.rfc2616 ? " with" : " without") << " RFC 2616 behaviour");
        EXPECT_EQ(RedirectRule::kindFor(c.status, c.rfc2616), c.expected);
    }
}

TEST(RedirectRuleTest, OnlyWebAddressesAreFollowedAndNeverDownToPlainHttp)
{
    struct Case {
        const char* from;
        const char* to;
        Target expected;
    };
    const std::vector<Case> cases{
        {"http://a.example/x", "http://b.example/y", Target::Follow},
        {"http://a.example/x", "https://a.example/y", Target::Follow},
        {"https://a.example/x", "https://b.example/y", Target::Follow},
        {"https://a.example/x", "HTTP://a.example/y", Target::Insecure},
        {"https://a.example/x", "ftp://a.example/y", Target::NotFollowed},
        {"http://a.example/x", "file:///etc/passwd", Target::NotFollowed},
        {"http://a.example/x", "javascript:alert(1)", Target::NotFollowed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        EXPECT_EQ(RedirectRule::checkTarget(QUrl(c.from), QUrl(c.to)), c.expected);
    }
}

TEST(RedirectRuleTest, OriginsAreSchemeHostAndPort)
{
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // Host case is ignored and a missing port counts as the scheme's default, so https a.example
    // equals A.example:443; a different scheme, host or port alone makes another origin.
    const std::vector<Case> cases{
        {"https://a.example/x", "https://A.example:443/y", true},
        {"http://a.example/x", "http://a.example:80/", true},
        {"http://a.example:8080/", "http://a.example:8081/", false},
        {"http://a.example/", "https://a.example/", false},
        {"https://a.example/", "https://b.example/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " and " + c.b);
        EXPECT_EQ(RedirectRule::sameOrigin(QUrl(c.a), QUrl(c.b)), c.same);
    }
}

} // namespace
