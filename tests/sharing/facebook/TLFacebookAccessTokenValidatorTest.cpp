// The token validator against the Graph fake: only a proper "/me" result makes a token valid,
// and every other ending (a refusal, a page that is not JSON, a server error, an answer cut short)
// still reports once, as invalid and without a user name.
#include "FacebookGraphTest.h"

#include "sharing/facebook/TLFacebookAccessTokenValidator.h"
#include "support/QtPrinters.h"

#include <optional>

namespace {

using testsupport::FacebookGraphFake;
using testsupport::ServerScript;

// Fixture with no members of its own; the Graph fake, the report recorder and the waiting helpers
// all come from FacebookGraphTest.
class TLFacebookAccessTokenValidatorTest : public FacebookGraphTest {};

// Content type for the JSON answers, so that in those rows only the status and the body decide the
// outcome.
const ServerScript::Headers jsonType{{"Content-Type", "application/json"}};

TEST_F(TLFacebookAccessTokenValidatorTest, OnlyAProperResultMakesTheTokenValid)
{
    // One validation per row: when answer is empty, the fake answers "/me" by itself, taking its
    // own access token as good and the made-up one as refused; otherwise the scripted answer is
    // queued for that single request.
    struct Case {
        const char* name;
        std::string token;
        std::optional<ServerScript> answer;
        std::string report;
        QString userName;
    };
    const QString user = QString::fromStdString(FacebookGraphFake::userName);
    const Case cases[] = {
        {"good token", FacebookGraphFake::accessToken, std::nullopt, "valid", user},
        {"expired token", "EAAB-expired", std::nullopt, "invalid", ""},
        {"error in a 200", FacebookGraphFake::accessToken,
         ServerScript::respond(200, R"({"error":{"code":190}})", jsonType), "invalid", ""},
        {"html page", FacebookGraphFake::accessToken,
         ServerScript::respond(200, "<html><body>Log in</body></html>",
                               {{"Content-Type", "text/html"}}),
         "invalid", ""},
        {"array", FacebookGraphFake::accessToken,
         ServerScript::respond(200, R"([{"name":"x"}])", jsonType), "invalid", ""},
        {"server error", FacebookGraphFake::accessToken,
         ServerScript::respond(500, R"({"name":"x"})", jsonType), "invalid", ""},
        {"answer cut after its head", FacebookGraphFake::accessToken,
         ServerScript::respond(200, R"({"id":"4","name":"x"})", jsonType).cutAfterHeaders(),
         "invalid", ""},
        {"no name", FacebookGraphFake::accessToken,
         ServerScript::respond(200, R"({"id":"4"})", jsonType), "valid", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.answer)
            fake.server().enqueue("/me", *c.answer);
        // Reports are cleared so the one-element comparison below also catches a second report
        // from the same check.
        recorder.reports.clear();
        // Counted before the check so that every row makes exactly one request, "GET /me",
        // whatever the answer turns out to be.
        const std::size_t before = fake.requests().size();
        TLFacebookAccessTokenValidator validator(QString::fromStdString(c.token));
        validator.setDelegate(&recorder);
        validator.validate();
        ASSERT_TRUE(waitForReports(1));
        EXPECT_EQ(recorder.reports, std::vector<std::string>{c.report});
        // The name stays empty for every invalid row and for "no name", where a result holding
        // only an id is still valid.
        EXPECT_EQ(recorder.userName, c.userName);
        EXPECT_EQ(validator.isValid(), c.report == "valid");
        ASSERT_EQ(fake.requests().size(), before + 1);
        EXPECT_EQ(requestLines().back(), "GET /me");
    }
}

TEST_F(TLFacebookAccessTokenValidatorTest, ReusedValidatorForgetsTheNameOfAnEarlierCheck)
{
    TLFacebookAccessTokenValidator validator(
        QString::fromStdString(FacebookGraphFake::accessToken));
    // A validator that has not checked yet is not valid.
    EXPECT_FALSE(validator.isValid());
    validator.setDelegate(&recorder);
    validator.validate();
    ASSERT_TRUE(waitForReports(1));
    EXPECT_EQ(validator.userName(), QString::fromStdString(FacebookGraphFake::userName));

    fake.server().enqueue("/me", ServerScript::respond(502, "<html>Bad gateway</html>"));
    validator.validate();
    // The recorder is not cleared, so the second check's report is the second entry.
    ASSERT_TRUE(waitForReports(2));
    EXPECT_EQ(recorder.reports, (std::vector<std::string>{"valid", "invalid"}));
    EXPECT_FALSE(validator.isValid());
    // The failed check clears the name that the first check found.
    EXPECT_TRUE(validator.userName().isEmpty());
}

} // namespace
