// The data fetcher: a signed request goes out, and the ticket tells a 2xx reply from the others;
// an address that cannot be sent fails at once; a destroyed fetcher calls nobody.
#include "sharing/oauth/OADataFetcher.h"
#include "sharing/RequestTestSupport.h"
#include "sharing/oauth/OAMutableURLRequest.h"
#include "support/net/ScriptedServer.h"

using testsupport::ScriptedServer;
using testsupport::ServerScript;

namespace {

class OADataFetcherTest : public RequestTest {};

// Which callback ran, the ticket's didSucceed, and the data or error it was given.
struct Outcome {
    std::string kind; // "finished" or "failed"
    bool didSucceed = false;
    QByteArray data;
    Error error;
};

// Signs a POST with a consumer key and secret but no token, carrying one parameter. Both callbacks
// write into outcome by reference, so outcome must outlive the request.
void fetch(OADataFetcher& fetcher, const QUrl& url, std::optional<Outcome>& outcome)
{
    auto request =
        std::make_shared<OAMutableURLRequest>(url, OAConsumer("key", "secret"), std::nullopt);
    request->setHTTPMethod("POST");
    request->setParameters({{"oauth_verifier", "v"}});
    fetcher.fetchDataWithRequest(
        request,
        [&](const OAServiceTicket& ticket, const QByteArray& data) {
            outcome = Outcome{"finished", ticket.didSucceed(), data, {}};
        },
        [&](const OAServiceTicket& ticket, const Error& error) {
            outcome = Outcome{"failed", ticket.didSucceed(), {}, error};
        });
}

TEST_F(OADataFetcherTest, TicketTellsASuccessfulReplyFromOthers)
{
    // Only 2xx statuses make didSucceed true. Every status, 302 included, still reaches the
    // finished callback with the body.
    const std::vector<std::tuple<int, bool>> cases{
        {200, true}, {201, true}, {302, false}, {401, false}, {500, false}};
    ScriptedServer server;
    for (const auto& [status, succeeds] : cases) {
        SCOPED_TRACE(status);
        server.enqueue("/oauth/access_token",
                       ServerScript::respond(status, "oauth_token=t&oauth_token_secret=s"));
        OADataFetcher fetcher;
        std::optional<Outcome> outcome;
        fetch(fetcher, urlOf(server.url("/oauth/access_token")), outcome);
        ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
        EXPECT_EQ(outcome->kind, "finished");
        EXPECT_EQ(outcome->didSucceed, succeeds);
        EXPECT_EQ(outcome->data, "oauth_token=t&oauth_token_secret=s");
    }
    // Only the first request is inspected: the parameter travels in the body, and the
    // Authorization header starts with the consumer key.
    const auto sent = server.requests().front();
    EXPECT_EQ(sent.body, "oauth_verifier=v");
    EXPECT_EQ(sent.header("Authorization").rfind("OAuth oauth_consumer_key=\"key\"", 0), 0u);
}

TEST_F(OADataFetcherTest, UnsendableAddressesFailAndADestroyedFetcherCallsNobody)
{
    OADataFetcher fetcher;
    std::optional<Outcome> outcome;
    // A mailto address fails before fetch returns, since outcome is checked without waiting, and
    // it carries error code 5.
    fetch(fetcher, QUrl("mailto:someone@example.org"), outcome);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->kind, "failed");
    EXPECT_EQ(outcome->error.code(), 5);

    ScriptedServer server;
    // The reply is delayed 5 seconds so that the fetcher is destroyed while its request is in
    // flight.
    server.enqueue("/slow", ServerScript::respond(200, "late").after(std::chrono::seconds(5)));
    outcome.reset();
    auto doomed = std::make_unique<OADataFetcher>();
    fetch(*doomed, urlOf(server.url("/slow")), outcome);
    // Waiting until the server holds the request ensures the destruction happens mid-request, not
    // before sending.
    ASSERT_TRUE(server.waitForRequests(1));
    doomed.reset();
    // A second fetch finishing shows that events were processed after the destruction. By then the
    // destroyed fetcher's callbacks must not have run.
    OADataFetcher witness;
    std::optional<Outcome> witnessOutcome;
    server.enqueue("/after", ServerScript::respond(200, "next"));
    fetch(witness, urlOf(server.url("/after")), witnessOutcome);
    ASSERT_TRUE(waitUntil([&] { return witnessOutcome.has_value(); }));
    EXPECT_FALSE(outcome) << "the destroyed fetcher's request was cancelled silently";
}

} // namespace
