// A request's life as its delegate sees it: bad requests, cancel, cleared delegates, the first
// failure only, exceptions, the limit of the shared queue and synchronous runs.
#include "RequestTestSupport.h"

#include "platform/net/OperationQueue.h"
#include "sharing/http/QNHTTPRequestError.h"
#include "support/net/ScriptedServer.h"

#include <QCoreApplication>

#include <stdexcept>

using testsupport::ScriptedServer;
using testsupport::ServerScript;
using namespace std::chrono_literals;

namespace {

class QNHTTPRequestLifecycleTest : public RequestTest {};

TEST_F(QNHTTPRequestLifecycleTest, RequestsThatCannotBeMadeFailWithCode5)
{
    struct Case {
        const char* name;
        QUrl url;
        QString header;
    };
    // Each case is refused before anything starts: a missing URL, a non-HTTP scheme, or a header
    // value whose CR LF would add a line of its own.
    const std::vector<Case> cases{
        {"no URL", QUrl(), "fine"},
        {"not HTTP", QUrl("ftp://127.0.0.1/file"), "fine"},
        {"a header smuggling a line", QUrl("http://127.0.0.1:9/"), "x\r\nInjected: yes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDelegate delegate;
        auto request = QNHTTPRequest::requestWithURL(c.url);
        request->addRequestHeader("X-Value", c.header);
        run(request, delegate);
        ASSERT_EQ(delegate.failures.size(), 1u);
        EXPECT_EQ(delegate.failures[0].domain(), "QNHTTPRequestErrorDomain");
        EXPECT_EQ(delegate.failures[0].code(), 5);
        EXPECT_EQ(delegate.failures[0].localizedDescription(),
                  "Unable to create request (bad url?)");
        // Refused requests report failed without a started callback first.
        EXPECT_EQ(delegate.count("started"), 0);
        EXPECT_TRUE(delegate.allOnMainThread);
    }
}

TEST_F(QNHTTPRequestLifecycleTest, CancelFailsOnceWithCode4AndNothingAfter)
{
    ScriptedServer server;
    // /silent stays quiet for 20 seconds, long enough to cancel it while it waits.
    server.enqueue("/silent", ServerScript::silence(20s));
    server.enqueue("/quick", ServerScript::respond(200, "done"));

    RecordingDelegate cancelled;
    auto running = QNHTTPRequest::requestWithURL(urlOf(server.url("/silent")));
    running->setDelegate(&cancelled);
    running->startAsynchronous();
    // Cancel comes only once the server has the request, so it hits a request that is running.
    ASSERT_TRUE(server.waitForRequests(1));
    running->cancel();
    // The second cancel must not add a second failure.
    running->cancel();
    ASSERT_TRUE(waitUntil([&] { return running->isFinished(); }));
    ASSERT_EQ(cancelled.failures.size(), 1u);
    EXPECT_EQ(cancelled.failures[0].code(), 4);
    EXPECT_EQ(cancelled.failures[0].localizedDescription(), "The request was cancelled");

    RecordingDelegate finished;
    auto quick = QNHTTPRequest::requestWithURL(urlOf(server.url("/quick")));
    run(quick, finished);
    // Cancelling a request that has already finished must change nothing: no new callback and no
    // error.
    quick->cancel();
    // Lets any callback the cancel might have queued run before checking.
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.calls, (std::vector<std::string>{"started", "headers", "finished"}));
    EXPECT_FALSE(quick->error());
}

TEST_F(QNHTTPRequestLifecycleTest, ADelegateMayDropTheLastReferenceWhenToldOfTheCancel)
{
    RecordingDelegate delegate;
    auto request = QNHTTPRequest::requestWithURL(QUrl("http://127.0.0.1:9/"));
    request->setDelegate(&delegate);
    // The failure callback drops the test's only shared_ptr, so the request may go away while it
    // is still reporting.
    delegate.onFailure = [&](QNHTTPRequest&) { request.reset(); };
    // Cancel goes through a raw pointer because the callback resets `request` during the call.
    QNHTTPRequest* const raw = request.get();
    // Cancelling a request that never started still reports code 4, delivered when events are
    // processed.
    raw->cancel();
    QCoreApplication::processEvents();
    EXPECT_FALSE(request);
    ASSERT_EQ(delegate.failures.size(), 1u);
    EXPECT_EQ(delegate.failures[0].code(), 4);
}

TEST_F(QNHTTPRequestLifecycleTest, CallbacksOnTheirWayReachNoDelegateThatLeft)
{
    ScriptedServer server;
    server.on("/answer", [](const auto&) { return ServerScript::respond(200, "hi"); });
    struct Case {
        const char* name;
        std::function<void(QNHTTPRequest&, std::unique_ptr<RecordingDelegate>&)> leave;
    };
    // Two ways for the delegate to leave after its callbacks are queued: cleared with
    // setDelegate(nullptr), or destroyed.
    const std::vector<Case> cases{
        {"cleared from the request",
         [](QNHTTPRequest& request, auto&) { request.setDelegate(nullptr); }},
        {"destroyed", [](QNHTTPRequest&, auto& delegate) { delegate.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto delegate = std::make_unique<RecordingDelegate>();
        RecordingDelegate* watched = delegate.get();
        auto request = QNHTTPRequest::requestWithURL(urlOf(server.url("/answer")));
        request->setDelegate(watched);
        request->startAsynchronous();
        // The callbacks are queued for the main thread, which has not run them yet.
        ASSERT_TRUE(waitForFinishWithoutEvents(*request));
        c.leave(*request, delegate);
        QCoreApplication::processEvents();
        // In the destroyed case nothing is left to check; watched is never read again.
        if (delegate) {
            EXPECT_TRUE(delegate->calls.empty());
        }
        // The response is kept whether or not a delegate is there.
        EXPECT_EQ(request->responseStatusCode(), 200);
    }
}

// Fails twice while building its body, as two faults in a row would.
class FailingTwice : public QNHTTPRequest {
public:
    using QNHTTPRequest::QNHTTPRequest;
    // Two failures in a row: a FileManagement error described "first", then a shared timed-out
    // error.
    void buildPostBody() override
    {
        failWithError(QNHTTPRequestError::make(QNHTTPRequestError::FileManagement, "first"));
        failWithError(QNHTTPRequestError::shared(QNHTTPRequestError::RequestTimedOut));
    }
};

class Throwing : public QNHTTPRequest {
public:
    using QNHTTPRequest::QNHTTPRequest;
    // The exception escapes buildPostBody, and the request must turn it into a failure.
    void buildPostBody() override { throw std::runtime_error("the disk is on fire"); }
};

TEST_F(QNHTTPRequestLifecycleTest, OnlyTheFirstFailureIsReportedAndExceptionsAreCode10)
{
    RecordingDelegate twice;
    run(std::make_shared<FailingTwice>(QUrl("http://127.0.0.1:9/")), twice);
    ASSERT_EQ(twice.failures.size(), 1u);
    EXPECT_EQ(twice.failures[0].localizedDescription(), "first");

    RecordingDelegate thrown;
    run(std::make_shared<Throwing>(QUrl("http://127.0.0.1:9/")), thrown);
    ASSERT_EQ(thrown.failures.size(), 1u);
    const Error& error = thrown.failures[0];
    EXPECT_EQ(error.code(), 10);
    // The description is the exception's type name, its message goes under failureReasonKey, and
    // the underlying error repeats the request domain and code 10.
    EXPECT_EQ(error.localizedDescription(), "std::runtime_error");
    EXPECT_EQ(error.userInfo().value(QNHTTPRequestError::failureReasonKey).toString(),
              "the disk is on fire");
    const Error underlying = error.userInfo().value(Error::underlyingErrorKey).value<Error>();
    EXPECT_EQ(underlying.domain(), QNHTTPRequestError::domain);
    EXPECT_EQ(underlying.code(), 10);
}

TEST_F(QNHTTPRequestLifecycleTest, AFifthRequestWaitsForOneOfFourToEnd)
{
    ScriptedServer server;
    // Every /held request is silent for 20 seconds, so none ends on its own.
    server.on("/held", [](const auto&) { return ServerScript::silence(20s); });
    std::vector<std::shared_ptr<QNHTTPRequest>> requests;
    std::vector<RecordingDelegate> delegates(5);
    for (int i = 0; i < 5; ++i) {
        requests.push_back(QNHTTPRequest::requestWithURL(urlOf(server.url("/held"))));
        requests.back()->setDelegate(&delegates[std::size_t(i)]);
        requests.back()->startAsynchronous();
    }
    // Only four reach the server, because the shared queue runs at most four at once.
    ASSERT_TRUE(server.waitForRequests(4));
    ASSERT_TRUE(
        waitUntil([&] { return QNHTTPRequest::sharedQueue()->runningOperationCount() == 4; }));
    EXPECT_EQ(server.connectionCount(), 4);
    const auto waiting = std::count_if(requests.begin(), requests.end(),
                                       [](const auto& r) { return !r->isExecuting(); });
    EXPECT_EQ(waiting, 1);
    EXPECT_TRUE(QNHTTPRequest::isNetworkInUse());

    requests[0]->cancel();
    // Cancelling one frees a slot, and the fifth then connects.
    ASSERT_TRUE(server.waitForRequests(5));
    EXPECT_EQ(server.connectionCount(), 5);
    for (auto& request : requests)
        request->cancel();
    // Once all are cancelled (request 0 twice), the queue drains and each delegate has exactly one
    // failure.
    ASSERT_TRUE(waitUntil([&] { return QNHTTPRequest::sharedQueue()->operationCount() == 0; }));
    for (const RecordingDelegate& delegate : delegates)
        EXPECT_EQ(delegate.count("failed"), 1);
}

TEST_F(QNHTTPRequestLifecycleTest, SynchronousRunOnTheMainThreadReportsAtOnce)
{
    ScriptedServer server;
    server.enqueue("/sync", ServerScript::respond(200, "right away"));
    RecordingDelegate delegate;
    auto request = QNHTTPRequest::requestWithURL(urlOf(server.url("/sync")));
    request->setDelegate(&delegate);
    // Run on the main thread, the callbacks are delivered before startSynchronous returns, with no
    // event processing.
    request->startSynchronous();
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"started", "headers", "finished"}));
    EXPECT_EQ(request->responseString(), "right away");
    EXPECT_FALSE(request->inProgress());
}

} // namespace
