// The network queue against the scripted server: what it takes, the group's totals with and
// without accurate progress (HEAD requests only while suspended), bodies built off the main thread
// in order, cancel-all on failure with one queue-finished at the end, reset, copies, a destroyed
// queue, and authentication passed on only when the delegate answers it.
#include "RequestTestSupport.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NamedException.h"
#include "sharing/http/QNNetworkQueue.h"
#include "support/net/ScriptedServer.h"

#include <future>
#include <thread>

using testsupport::RecordedRequest;
using testsupport::ScriptedServer;
using testsupport::ServerScript;
using namespace std::chrono_literals;

namespace {

// Hears the queue through its callbacks: "started /a", "finished /a", "failed /a 4", "queue
// finished".
class QueueRecorder : public QNHTTPRequestDelegate {
public:
    // Registers as the queue's delegate and for all four callbacks, each of which appends one
    // event string.
    void listenTo(QNNetworkQueue& queue)
    {
        queue.setDelegate(this);
        queue.setRequestDidStartSelector(
            [this](QNHTTPRequest& request) { note("started", request); });
        queue.setRequestDidFinishSelector(
            [this](QNHTTPRequest& request) { note("finished", request); });
        queue.setRequestDidFailSelector([this](QNHTTPRequest& request) {
            // A failure with no error object is noted as code 0.
            note("failed", request,
                 " " + std::to_string(request.error() ? request.error()->code() : 0));
        });
        queue.setQueueDidFinishSelector(
            [this](QNNetworkQueue&) { events.push_back("queue finished"); });
    }
    // Counts events that start with the prefix, so "finished" matches "finished /a" but not "queue
    // finished".
    int count(const std::string& prefix) const
    {
        return int(std::count_if(events.begin(), events.end(), [&](const std::string& event) {
            return event.rfind(prefix, 0) == 0;
        }));
    }
    bool finished() const { return count("queue finished") > 0; }

    // Both kinds of challenge add to one counter; the queue should only reach these when `answers`
    // is true.
    void authenticationNeededForRequest(QNHTTPRequest&) override { ++challenges; }
    void proxyAuthenticationNeededForRequest(QNHTTPRequest&) override { ++challenges; }
    bool answersAuthentication() const override { return answers; }
    bool answersProxyAuthentication() const override { return answers; }

    std::vector<std::string> events;
    bool answers = false;
    int challenges = 0;

private:
    void note(const std::string& what, QNHTTPRequest& request, const std::string& more = {})
    {
        events.push_back(what + ' ' + request.url().path().toStdString() + more);
    }
};

// A value of -1 means the queue never set it; both hasSet methods answer true so the queue may
// call either setter.
class Indicator : public QNProgressDelegate {
public:
    void setDoubleValue(double value) override { this->value = value; }
    void setMaxValue(double value) override { maximum = value; }
    bool hasSetDoubleValue() const override { return true; }
    bool hasSetMaxValue() const override { return true; }
    double value = -1;
    double maximum = -1;
};

// Notes on which thread its body was first built.
class ThreadNotingRequest : public QNHTTPRequest {
public:
    using QNHTTPRequest::QNHTTPRequest;
    // Only the first build is recorded; the atomic post-increment gives each concurrent build its
    // own count. The flag starts true, so a request whose body was never built fails the check.
    void buildPostBody() override
    {
        if (builds++ == 0)
            firstBuiltOnMainThread = Dispatch::isMainThread();
        QNHTTPRequest::buildPostBody();
    }
    std::atomic<int> builds{0};
    std::atomic<bool> firstBuiltOnMainThread{true};
};

class QNNetworkQueueTest : public RequestTest {
protected:
    std::shared_ptr<QNHTTPRequest> requestFor(const ScriptedServer& server,
                                              const std::string& path) const
    {
        return QNHTTPRequest::requestWithURL(urlOf(server.url(path)));
    }
    // Method and path of each request in the order the server received it, such as "HEAD /a" or
    // "GET /a".
    static std::vector<std::string> methodsAndPaths(const ScriptedServer& server)
    {
        std::vector<std::string> seen;
        for (const RecordedRequest& request : server.requests())
            seen.push_back(request.method + ' ' + request.path());
        return seen;
    }
};

TEST_F(QNNetworkQueueTest, ANewQueueIsSuspendedAndTakesOnlyRequests)
{
    const auto queue = QNNetworkQueue::queue();
    EXPECT_TRUE(queue->isSuspended());
    EXPECT_EQ(queue->maxConcurrentOperationCount(), 4);
    EXPECT_TRUE(queue->shouldCancelAllRequestsOnFailure());
    EXPECT_FALSE(queue->showAccurateProgress());
    // A plain Operation and a null pointer must both be rejected with the same named exception.
    for (const std::shared_ptr<Operation>& stranger :
         {std::make_shared<Operation>(), std::shared_ptr<Operation>()}) {
        try {
            queue->addOperation(stranger);
            ADD_FAILURE() << "no exception";
        } catch (const NamedException& exception) {
            EXPECT_EQ(exception.name(), "AttemptToAddInvalidRequest");
            EXPECT_EQ(
                exception.reason(),
                "Attempted to add an object that was not an QNHTTPRequest to an QNNetworkQueue");
        }
    }
    // A non-request given as a HEAD operation is dropped without an exception, leaving both counts
    // at zero.
    queue->addHEADOperation(std::make_shared<Operation>());
    EXPECT_EQ(queue->operationCount(), 0u);
    EXPECT_EQ(queue->requestsCount(), 0);
}

TEST_F(QNNetworkQueueTest, WithoutAccurateProgressEachRequestCountsOneUnit)
{
    ScriptedServer server;
    const std::vector<std::string> paths{"/a", "/b", "/c"};
    for (const std::string& path : paths)
        server.enqueue(path, ServerScript::respond(200, std::string(1000, 'x')));
    const auto queue = QNNetworkQueue::queue();
    QueueRecorder recorder;
    recorder.listenTo(*queue);
    Indicator downloads;
    queue->setDownloadProgressDelegate(&downloads);
    // Setting the download delegate at once makes its maximum 1.0 and its value 0.
    EXPECT_EQ(downloads.maximum, 1.0);
    EXPECT_EQ(downloads.value, 0.0);
    for (const std::string& path : paths)
        queue->addOperation(requestFor(server, path));
    // Without accurate progress each request adds one unit to each total, so three 1000-byte
    // answers total 3, not 3000.
    EXPECT_EQ(queue->totalBytesToDownload(), 3u);
    EXPECT_EQ(queue->totalBytesToUpload(), 3u);
    EXPECT_EQ(queue->requestsCount(), 3);
    EXPECT_EQ(queue->operationCount(), 3u) << "no HEAD requests";

    queue->go();
    ASSERT_TRUE(waitUntil([&] { return recorder.finished(); }));
    EXPECT_EQ(recorder.count("started"), 3);
    EXPECT_EQ(recorder.count("finished"), 3);
    EXPECT_EQ(recorder.events.back(), "queue finished");
    EXPECT_EQ(recorder.count("queue finished"), 1);
    EXPECT_EQ(queue->requestsCount(), 0);
    // One unit per finished request: 3 of 3, which puts the indicator at 1.0.
    EXPECT_EQ(queue->bytesDownloadedSoFar(), 3u);
    EXPECT_EQ(downloads.value, 1.0);
    EXPECT_EQ(server.requests().size(), 3u);
}

TEST_F(QNNetworkQueueTest, AccurateProgressMeasuresDownloadsAheadOnlyWhileSuspended)
{
    for (const bool suspended : {true, false}) {
        SCOPED_TRACE(suspended ? "added while suspended" : "added while running");
        ScriptedServer server;
        for (const auto& [path, length] : {std::pair{"/a", 1000}, {"/b", 2000}, {"/c", 3000}}) {
            // HEAD gets only headers whose Content-Length gives the size; GET gets that many
            // bytes.
            server.on(path, [length](const RecordedRequest& sent) {
                if (sent.method == "HEAD")
                    return ServerScript::raw("HTTP/1.1 200 OK\r\nContent-Length: " +
                                             std::to_string(length) + "\r\n\r\n");
                return ServerScript::respond(200, std::string(std::size_t(length), 'x'));
            });
        }
        const auto queue = QNNetworkQueue::queue();
        queue->setShowAccurateProgress(true);
        QueueRecorder recorder;
        recorder.listenTo(*queue);
        Indicator downloads;
        queue->setDownloadProgressDelegate(&downloads);
        // In the running case go() is called before adding, so the requests join a running queue;
        // the second go() is made in both cases.
        if (!suspended)
            queue->go();
        for (const char* path : {"/a", "/b", "/c"})
            queue->addOperation(requestFor(server, path));
        queue->go();
        ASSERT_TRUE(waitUntil([&] { return recorder.finished(); }));

        const std::vector<std::string> seen = methodsAndPaths(server);
        // Three HEAD requests when the requests were added while suspended, none when added while
        // running.
        EXPECT_EQ(std::count_if(seen.begin(), seen.end(),
                                [](const std::string& s) { return s.rfind("HEAD", 0) == 0; }),
                  suspended ? 3 : 0);
        for (const char* path : {"/a", "/b", "/c"}) {
            const auto head = std::find(seen.begin(), seen.end(), std::string("HEAD ") + path);
            const auto get = std::find(seen.begin(), seen.end(), std::string("GET ") + path);
            EXPECT_NE(get, seen.end());
            if (suspended) {
                EXPECT_LT(head, get) << path << ": measured before it is fetched";
            }
        }
        // 1000 + 2000 + 3000 = 6000 in both cases: a length measured by HEAD is not added again
        // when its GET arrives.
        EXPECT_EQ(queue->totalBytesToDownload(), 6000u) << "each length counted once";
        EXPECT_EQ(queue->bytesDownloadedSoFar(), 6000u);
        EXPECT_EQ(downloads.value, 1.0);
        EXPECT_EQ(recorder.count("finished"), 3);
    }
}

TEST_F(QNNetworkQueueTest, BodiesAreBuiltOffTheMainThreadAndJoinInTheOrderAdded)
{
    ScriptedServer server;
    const std::vector<std::pair<std::string, int>> uploads{{"/a", 10}, {"/b", 200000}, {"/c", 30}};
    for (const auto& [path, length] : uploads)
        server.enqueue(path, ServerScript::respond(200, "{}"));
    const auto queue = QNNetworkQueue::queue();
    queue->setShowAccurateProgress(true);
    // One request at a time, so the order the server sees is the order the queue sends.
    queue->setMaxConcurrentOperationCount(1);
    QueueRecorder recorder;
    recorder.listenTo(*queue);
    std::vector<std::shared_ptr<ThreadNotingRequest>> requests;
    for (const auto& [path, length] : uploads) {
        auto request = std::make_shared<ThreadNotingRequest>(urlOf(server.url(path)));
        request->appendPostData(QByteArray(length, 'p'));
        requests.push_back(request);
        queue->addOperation(request);
    }
    // requestsCount rises inside addOperation, while operationCount reaches 3 only later, once the
    // bodies have been built on another thread.
    EXPECT_EQ(queue->requestsCount(), 3) << "counted from the call";
    ASSERT_TRUE(waitUntil([&] { return queue->operationCount() == 3; }));
    // 10 + 200000 + 30 bytes of body.
    EXPECT_EQ(queue->totalBytesToUpload(), 200040u);

    queue->go();
    ASSERT_TRUE(waitUntil([&] { return recorder.finished(); }));
    for (const auto& request : requests)
        EXPECT_FALSE(request->firstBuiltOnMainThread) << request->url().path().toStdString();
    // /b's body is far larger than the others, yet the posts still arrive in the order the
    // requests were added.
    EXPECT_EQ(methodsAndPaths(server), (std::vector<std::string>{"POST /a", "POST /b", "POST /c"}));
    EXPECT_EQ(queue->bytesUploadedSoFar(), queue->totalBytesToUpload());
}

TEST_F(QNNetworkQueueTest, AFailureCancelsTheRestUnlessToldNotTo)
{
    for (const bool cancelOnFailure : {true, false}) {
        SCOPED_TRACE(cancelOnFailure ? "cancel on failure" : "carry on");
        ScriptedServer server;
        // Every attempt: a request on a kept-alive connection is tried once more on a new one.
        server.on("/broken",
                  [](const RecordedRequest&) { return ServerScript::closeBeforeAnswering(); });
        // With cancel-on-failure, /one and /two stay silent so they are still in flight when
        // /broken fails; otherwise they answer.
        for (const char* path : {"/one", "/two"})
            server.enqueue(path, cancelOnFailure ? ServerScript::silence(20s)
                                                 : ServerScript::respond(200, "fine"));
        const auto queue = QNNetworkQueue::queue();
        queue->setShouldCancelAllRequestsOnFailure(cancelOnFailure);
        QueueRecorder recorder;
        recorder.listenTo(*queue);
        for (const char* path : {"/one", "/two", "/broken"})
            queue->addOperation(requestFor(server, path));
        queue->go();
        ASSERT_TRUE(waitUntil([&] { return recorder.finished(); }));

        // /broken fails with code 1; in the cancelling case each held request then fails with code
        // 4 and none finishes.
        EXPECT_EQ(recorder.count("failed /broken 1"), 1);
        EXPECT_EQ(recorder.count("failed /one 4") + recorder.count("failed /two 4"),
                  cancelOnFailure ? 2 : 0);
        EXPECT_EQ(recorder.count("finished"), cancelOnFailure ? 0 : 2);
        // Failures or not, exactly one queue-finished, and it is the last event.
        EXPECT_EQ(recorder.count("queue finished"), 1);
        EXPECT_EQ(recorder.events.back(), "queue finished");
        EXPECT_EQ(queue->requestsCount(), 0);
    }
}

TEST_F(QNNetworkQueueTest, ResetCancelsEverythingAndForgetsTheSetUp)
{
    ScriptedServer server;
    for (const char* path : {"/one", "/two"})
        server.enqueue(path, ServerScript::silence(20s));
    const auto queue = QNNetworkQueue::queue();
    QueueRecorder recorder;
    recorder.listenTo(*queue);
    Indicator uploads, downloads;
    queue->setUploadProgressDelegate(&uploads);
    queue->setDownloadProgressDelegate(&downloads);
    RecordingDelegate one, two;
    for (auto& [path, delegate] : {std::pair{"/one", &one}, {"/two", &two}}) {
        auto request = requestFor(server, path);
        request->setDelegate(delegate);
        queue->addOperation(request);
    }
    queue->go();
    // Both requests must be in flight before reset, so reset has something to cancel.
    ASSERT_TRUE(server.waitForRequests(2));

    // Clears the delegate, selectors and progress delegates and suspends; the in-flight requests
    // each end with one failure of code 4, reported to their own delegates.
    queue->reset();
    EXPECT_TRUE(queue->isSuspended());
    EXPECT_EQ(queue->delegate(), nullptr);
    EXPECT_FALSE(queue->requestDidStartSelector() || queue->requestDidFinishSelector() ||
                 queue->requestDidFailSelector() || queue->queueDidFinishSelector() ||
                 queue->requestDidReceiveResponseHeadersSelector());
    EXPECT_EQ(queue->uploadProgressDelegate(), nullptr);
    EXPECT_EQ(queue->downloadProgressDelegate(), nullptr);
    ASSERT_TRUE(
        waitUntil([&] { return one.ended() && two.ended() && queue->operationCount() == 0; }));
    for (const RecordingDelegate* delegate : {&one, &two}) {
        ASSERT_EQ(delegate->failures.size(), 1u);
        EXPECT_EQ(delegate->failures[0].code(), 4);
    }
    EXPECT_EQ(queue->requestsCount(), 0);
    // The totals drop back to zero with the cancelled requests.
    EXPECT_EQ(queue->totalBytesToDownload(), 0u);
}

TEST_F(QNNetworkQueueTest, ACopyHasTheSetUpButNoRequests)
{
    ScriptedServer server;
    const auto queue = QNNetworkQueue::queue();
    QueueRecorder recorder;
    recorder.listenTo(*queue);
    Indicator uploads, downloads;
    queue->setUploadProgressDelegate(&uploads);
    queue->setDownloadProgressDelegate(&downloads);
    queue->setShouldCancelAllRequestsOnFailure(false);
    queue->setShowAccurateProgress(true);
    queue->setUserInfo({{"album", "Holidays"}});
    // Run and then suspended again, so the copy takes the current suspended state; the request
    // added after that is not copied.
    queue->go();
    queue->setSuspended(true);
    queue->addOperation(requestFor(server, "/never"));

    const auto copy = queue->copy();
    EXPECT_EQ(copy->delegate(), &recorder);
    EXPECT_TRUE(copy->requestDidStartSelector() && copy->requestDidFinishSelector() &&
                copy->requestDidFailSelector() && copy->queueDidFinishSelector());
    EXPECT_EQ(copy->uploadProgressDelegate(), &uploads);
    EXPECT_EQ(copy->downloadProgressDelegate(), &downloads);
    EXPECT_FALSE(copy->shouldCancelAllRequestsOnFailure());
    EXPECT_TRUE(copy->showAccurateProgress());
    EXPECT_EQ(copy->userInfo().value("album"), "Holidays");
    EXPECT_TRUE(copy->isSuspended());
    EXPECT_EQ(copy->requestsCount(), 0);
    EXPECT_EQ(copy->operationCount(), 0u);
}

TEST_F(QNNetworkQueueTest, ADestroyedQueueDetachesFromItsRequests)
{
    ScriptedServer server;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> arrived{false};
    // The answer waits until the queue is gone.
    server.on("/photo.jpg", [released, &arrived](const RecordedRequest&) {
        arrived = true;
        released.wait_for(20s);
        return ServerScript::respond(200, "photo");
    });
    auto queue = QNNetworkQueue::queue();
    QueueRecorder recorder;
    recorder.listenTo(*queue);
    RecordingDelegate own;
    auto request = requestFor(server, "/photo.jpg");
    request->setDelegate(&own);
    queue->addOperation(request);
    queue->go();
    ASSERT_TRUE(waitUntil([&] { return arrived.load(); }));

    // Drops the shared pointer rather than calling the queue's reset(); the request's back pointer
    // must then read null.
    queue.reset();
    EXPECT_EQ(request->queue(), nullptr);
    release.set_value();
    ASSERT_TRUE(waitUntil([&] { return own.ended(); }));
    // The request goes on to finish for its own delegate, while the queue's recorder hears nothing
    // more.
    EXPECT_EQ(own.count("finished"), 1) << "the request itself carries on";
    EXPECT_EQ(recorder.count("finished"), 0);
    EXPECT_EQ(recorder.count("queue finished"), 0);
}

TEST_F(QNNetworkQueueTest, AuthenticationGoesToTheDelegateOnlyWhenItAnswers)
{
    struct Case {
        const char* name;
        bool hasDelegate;
        bool delegateAnswers;
    };
    const std::vector<Case> cases{
        {"no delegate", false, false},
        {"a delegate that does not answer", true, false},
        {"a delegate that answers", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QNNetworkQueue queue;
        QueueRecorder recorder;
        recorder.answers = c.delegateAnswers;
        if (c.hasDelegate)
            queue.setDelegate(&recorder);
        // The request is only an argument here and is never added or started.
        auto request = QNHTTPRequest::requestWithURL(QUrl("http://127.0.0.1:9/"));
        EXPECT_EQ(queue.answersAuthentication(), c.delegateAnswers);
        EXPECT_EQ(queue.answersProxyAuthentication(), c.delegateAnswers);
        queue.authenticationNeededForRequest(*request);
        queue.proxyAuthenticationNeededForRequest(*request);
        // Two means one ordinary and one proxy challenge, passed on only when a delegate exists
        // and answers.
        EXPECT_EQ(recorder.challenges, c.delegateAnswers ? 2 : 0);
    }
}

#ifndef NDEBUG
TEST_F(QNNetworkQueueTest, CountersAreKeptOnTheMainThreadOnly)
{
    // The thread-safe style is used because the statement under test starts a thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto queue = QNNetworkQueue::queue();
    // In debug builds, reading a counter off the main thread must abort with an assertion message
    // containing "isMainThread".
    EXPECT_DEATH(std::thread([&] { queue->requestsCount(); }).join(), "isMainThread");
}
#endif

} // namespace
