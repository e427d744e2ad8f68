// Destroying the validator or the album handler while its request waits for an answer ends the
// request, and no report follows.
#include "FacebookGraphTest.h"

#include "platform/net/OperationQueue.h"
#include "sharing/facebook/TLFacebookAccessTokenValidator.h"
#include "sharing/facebook/TLFacebookAlbumHandler.h"

#include <functional>

namespace {

using testsupport::FacebookGraphFake;
using testsupport::ServerScript;

// Uses the Graph fixture as it is; the subclass only names this group of tests.
class FacebookGraphCancelTest : public FacebookGraphTest {};

TEST_F(FacebookGraphCancelTest, DestroyingCancelsTheRequestSilently)
{
    const QString token = QString::fromStdString(FacebookGraphFake::accessToken);
    struct Case {
        const char* name;
        std::string path;
        // Starts a request and answers its owner.
        std::function<std::shared_ptr<void>()> start;
    };
    // Each case starts one request that the fake leaves unanswered and returns its owner as a
    // type-erased shared pointer, so the loop can destroy either kind the same way.
    const Case cases[] = {
        {"validator", "/me",
         [&] {
             auto validator = std::make_shared<TLFacebookAccessTokenValidator>(token);
             validator->setDelegate(&recorder);
             validator->validate();
             return std::shared_ptr<void>(validator);
         }},
        {"album creation", "/me/albums",
         [&] {
             auto handler = std::make_shared<TLFacebookAlbumHandler>(token);
             handler->setDelegate(&recorder);
             handler->createNewAlbumWithName("Never made");
             return std::shared_ptr<void>(handler);
         }},
    };
    const auto& queue = QNHTTPRequest::sharedQueue();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = fake.requests().size();
        // The script is queued before the request starts, so the request meets five minutes of
        // silence, far longer than any wait here, and stays pending.
        fake.server().enqueue(c.path, ServerScript::silence(std::chrono::minutes(5)));
        std::shared_ptr<void> owner = c.start();
        // Waiting until the fake records the request ensures it reached the server before its
        // owner goes; the shared queue must then hold this one operation.
        ASSERT_TRUE(waitUntil([&] { return fake.requests().size() > before; }));
        EXPECT_EQ(queue->operationCount(), 1u);
        // Resetting the only pointer the test keeps destroys the owner; the queue must then empty,
        // the network must no longer be in use, and no report may reach the recorder.
        owner.reset();
        ASSERT_TRUE(waitUntil(
            [&] { return queue->operationCount() == 0 && !QNHTTPRequest::isNetworkInUse(); }));
        EXPECT_TRUE(recorder.reports.empty());
    }
}

} // namespace
