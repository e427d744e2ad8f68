// The state check of browser sign-ins: a callback goes through only with the open sign-in's
// state and request token, and only once; anything else leaves the sign-in waiting.
#include "sharing/OAuthCallbackCheck.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <set>

namespace {

TEST(OAuthCallbackCheckTest, EachSignInAsksForACallbackWithAFreshUnguessableState)
{
    // The callback address carries one query parameter, a state of exactly 32 lowercase hex
    // digits, which is 128 bits.
    const QRegularExpression form("^quorvel://callback\\?state=([0-9a-f]{32})$");
    std::set<QString> states;
    OAuthCallbackCheck check;
    // A single check object makes 1000 sign-ins. The set must end with 1000 entries, so begin
    // never repeats a state, and state() always reports the latest one.
    for (int i = 0; i < 1000; ++i) {
        const QString callback = check.begin();
        const auto match = form.match(callback);
        ASSERT_TRUE(match.hasMatch()) << callback.toStdString();
        EXPECT_EQ(match.captured(1), check.state());
        states.insert(check.state());
    }
    EXPECT_EQ(states.size(), 1000u);
    // begin alone does not make the check wait. Waiting starts only once expectRequestToken has
    // named the token.
    EXPECT_FALSE(check.isWaiting()) << "no request token yet";
}

TEST(OAuthCallbackCheckTest, OnlyTheOpenSignInsStateAndTokenPassAndOnlyOnce)
{
    // Earlier is the state of a begin call that a second begin replaced.
    enum class State { Right, Wrong, Missing, Earlier };
    struct Case {
        const char* name;
        State state;
        QString token;
        bool tokenExpected;
        bool accepted;
    };
    // Tokens are compared exactly: a different suffix or different letter case is refused.
    const QString issued = "72157-request";
    const std::vector<Case> cases{
        {"the real callback", State::Right, issued, true, true},
        {"another state", State::Wrong, issued, true, false},
        {"no state", State::Missing, issued, true, false},
        {"an earlier sign-in's state", State::Earlier, issued, true, false},
        {"another token", State::Right, "72157-other", true, false},
        {"a token that differs in case", State::Right, "72157-REQUEST", true, false},
        {"before the service issued the token", State::Right, issued, false, false},
        {"no token", State::Right, "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OAuthCallbackCheck check;
        // Two begin calls, so that a superseded state exists and can be offered as Earlier.
        check.begin();
        const QString earlier = check.state();
        check.begin();
        if (c.tokenExpected)
            check.expectRequestToken(issued);
        // Wrong uses makeState, which gives a well-formed state that is not the open one.
        const QString state = c.state == State::Right     ? check.state()
                              : c.state == State::Wrong   ? OAuthCallbackCheck::makeState()
                              : c.state == State::Earlier ? earlier
                                                          : QString();
        // The verifier never changes between cases. Only the token and the state decide the
        // outcome.
        EXPECT_EQ(check.accept({c.token, "verifier", state}), c.accepted);
        // After a refusal the sign-in stays open. It is closed only when a callback was accepted,
        // or was never open because no token was expected.
        EXPECT_EQ(check.isWaiting(), c.tokenExpected && !c.accepted)
            << "a refusal keeps the sign-in open";
        // Without an expected token nothing can pass, so there is no follow-up to try.
        if (!c.tokenExpected)
            continue;
        const OAuthCallbackURL::Parameters real{issued, "verifier", check.state()};
        // The real callback passes after any refusal, but is refused after it was already
        // accepted, so acceptance happens at most once.
        EXPECT_EQ(check.accept(real), !c.accepted)
            << "the real callback still passes after a refusal";
        EXPECT_FALSE(check.accept(real)) << "a replay is refused";
    }
}

} // namespace
