// The status check against the scripted server: time-outs and their retries, lost kept-alive
// connections retried only when safe, progress reported on the main thread (and to nobody who
// left), and the shared bandwidth limit pausing transfers that still arrive whole.
#include "RequestTestSupport.h"

#include "sharing/http/BandwidthLimiter.h"
#include "support/net/ScriptedServer.h"

#include <QCoreApplication>

#include <numeric>

using testsupport::ScriptedServer;
using testsupport::ServerScript;
using namespace std::chrono_literals;

namespace {

class QNHTTPRequestStatusTest : public RequestTest {
protected:
    // The bandwidth limit is shared by all requests, so it is set back to 0, no limit, after each
    // test.
    void TearDown() override { QNHTTPRequest::setMaxBandwidthPerSecond(0); }
};

// A progress indicator that records everything it is told.
class ProgressRecorder : public QNProgressDelegate {
public:
    // Answering true for both setters makes the request report fractions and maxima to this
    // recorder.
    bool hasSetDoubleValue() const override { return true; }
    bool hasSetMaxValue() const override { return true; }
    void setDoubleValue(double value) override { fractions.push_back(value); }
    void setMaxValue(double value) override { maxima.push_back(value); }
    void requestDidSendBytes(QNHTTPRequest&, long long amount) override
    {
        amounts.push_back(amount);
    }
    void requestDidReceiveBytes(QNHTTPRequest&, long long amount) override
    {
        amounts.push_back(amount);
    }
    void requestIncrementUploadSizeBy(QNHTTPRequest&, long long amount) override
    {
        sizes.push_back(amount);
    }
    void requestIncrementDownloadSizeBy(QNHTTPRequest&, long long amount) override
    {
        sizes.push_back(amount);
    }

    long long sum(const std::vector<long long>& values) const
    {
        // Starting from 0LL makes accumulate add in long long; a plain 0 would make it sum in int.
        return std::accumulate(values.begin(), values.end(), 0LL);
    }
    // True if any callback of any kind arrived.
    bool heardAnything() const
    {
        return !fractions.empty() || !maxima.empty() || !amounts.empty() || !sizes.empty();
    }

    std::vector<double> fractions;
    std::vector<double> maxima;
    std::vector<long long> amounts;
    std::vector<long long> sizes;
};

TEST_F(QNHTTPRequestStatusTest, SilenceTimesOutAfterTheRetriesAskedFor)
{
    for (const int retries : {0, 2}) {
        SCOPED_TRACE(retries);
        ScriptedServer server;
        // Every connection gets 20 seconds of silence, far longer than the half-second timeout.
        server.on("/quiet", [](const auto&) { return ServerScript::silence(20s); });
        RecordingDelegate delegate;
        auto request = QNHTTPRequest::requestWithURL(urlOf(server.url("/quiet")));
        request->setTimeOutSeconds(0.5);
        // Each retry opens a connection of its own: 0 retries gives one start and one connection,
        // 2 retries give three of each.
        request->setNumberOfTimesToRetryOnTimeout(retries);
        run(request, delegate);
        ASSERT_EQ(delegate.failures.size(), 1u);
        // A timeout fails with code 2.
        EXPECT_EQ(delegate.failures[0].code(), 2);
        EXPECT_EQ(delegate.failures[0].localizedDescription(), "The request timed out");
        EXPECT_EQ(server.connectionCount(), retries + 1) << "each retry on a connection of its own";
        EXPECT_EQ(delegate.count("started"), retries + 1);
    }
}

TEST_F(QNHTTPRequestStatusTest, ALostConnectionIsRetriedOnlyWhenTheServerCannotHaveActed)
{
    struct Case {
        const char* name;
        bool warmUp; // a first request leaves a kept-alive connection
        std::vector<ServerScript> answers;
        bool finishes;
        std::size_t requests;
    };
    // Kept-alive connection closed: the warm-up plus two /photos attempts make 3 requests; closed
    // twice, also 3 but failing; a fresh connection is not retried (1 request); a partly sent
    // answer is not retried (warm-up plus 1).
    const std::vector<Case> cases{
        {"kept-alive connection closed, one quiet retry",
         true,
         {ServerScript::closeBeforeAnswering(), ServerScript::respond(200, "stored")},
         true,
         3},
        {"closed twice",
         true,
         {ServerScript::closeBeforeAnswering(), ServerScript::closeBeforeAnswering()},
         false,
         3},
        {"a fresh connection dropped", false, {ServerScript::closeBeforeAnswering()}, false, 1},
        {"an answer begun, then cut",
         true,
         {ServerScript::respond(200, "stored, but").cutAfter(30)},
         false,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server;
        // /warm is queued in every case but requested only when warmUp is set, so it is never
        // counted otherwise.
        server.enqueue("/warm", ServerScript::respond(200, "hello"));
        for (const ServerScript& answer : c.answers)
            server.enqueue("/photos", answer);
        if (c.warmUp) {
            RecordingDelegate warm;
            run(QNHTTPRequest::requestWithURL(urlOf(server.url("/warm"))), warm);
            ASSERT_EQ(warm.count("finished"), 1);
        }
        RecordingDelegate delegate;
        auto request = QNHTTPRequest::requestWithURL(urlOf(server.url("/photos")));
        request->appendPostData("photo bytes");
        run(request, delegate);
        EXPECT_EQ(delegate.count("finished"), c.finishes ? 1 : 0);
        if (!c.finishes) {
            ASSERT_EQ(delegate.failures.size(), 1u);
            EXPECT_EQ(delegate.failures[0].code(), 1);
        }
        EXPECT_EQ(server.requests().size(), c.requests);
        // Every attempt, retried or not, carried the whole body.
        EXPECT_EQ(server.requests().back().body, "photo bytes");
    }
}

TEST_F(QNHTTPRequestStatusTest, UploadAmountsAddUpToTheBodyLessWhatTheFirstBufferTook)
{
    struct Case {
        const char* name;
        std::size_t length;
        ScriptedServer::Options server;
        bool bufferSeen;
    };
    // 1000 bytes fit the send buffer and leave uploadBufferSize at 0; 12 << 20 is 12582912 bytes,
    // which the slow server reads in 128 KB pieces, so part of it is held in the buffer.
    const std::vector<Case> cases{
        {"1,000 bytes that fit the send buffer", 1000, {}, false},
        {"12 MB read slowly by the server",
         12 << 20,
         {.bodyPieceSize = 128 * 1024, .bodyPieceInterval = 10ms},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server(c.server);
        server.enqueue("/photos", ServerScript::respond(200, "{}"));
        ProgressRecorder progress;
        RecordingDelegate delegate;
        auto request = QNHTTPRequest::requestWithURL(urlOf(server.url("/photos")));
        request->setUploadProgressDelegate(&progress);
        request->appendPostData(QByteArray(qsizetype(c.length), 'p'));
        run(request, delegate);
        ASSERT_EQ(delegate.count("finished"), 1);
        // Progress messages are queued for the main thread; this runs them before the totals are
        // checked.
        QCoreApplication::processEvents();
        // Amounts and sizes must both equal the body length less the first buffer; for 1000 bytes
        // with a buffer of 0 that is 1000.
        const long long expected = (long long)c.length - (long long)request->uploadBufferSize();
        EXPECT_EQ(request->uploadBufferSize() > 0, c.bufferSeen);
        EXPECT_EQ(progress.sum(progress.amounts), expected);
        EXPECT_EQ(progress.sum(progress.sizes), expected);
        // The maximum is set once to 1.0, and the fractions climb without falling from 0 to 1.
        EXPECT_EQ(progress.maxima, std::vector<double>{1.0});
        ASSERT_FALSE(progress.fractions.empty());
        EXPECT_EQ(progress.fractions.front(), 0.0);
        EXPECT_EQ(progress.fractions.back(), 1.0);
        EXPECT_TRUE(std::is_sorted(progress.fractions.begin(), progress.fractions.end()));
    }
}

TEST_F(QNHTTPRequestStatusTest, DownloadAmountsAddUpToTheLengthOrAreOneWhenItIsUnknown)
{
    const std::string body(400000, 'd');
    struct Case {
        const char* name;
        ServerScript script;
        long long total;
        double lastFraction; // of nothing known, nothing is shown
    };
    // A known length trickled 50000 bytes every 40 ms adds up to 400000; for chunked with no
    // length, both amounts and sizes total 1 and the last fraction is 0.
    const std::vector<Case> cases{
        {"known length, trickled", ServerScript::respond(200, body).trickle(50000, 40ms), 400000,
         1.0},
        {"chunked: length unknown",
         ServerScript::chunked(200, {body.substr(0, 1000), body.substr(1000)}), 1, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server;
        server.enqueue("/photo.jpg", c.script);
        ProgressRecorder progress;
        RecordingDelegate delegate;
        auto request = QNHTTPRequest::requestWithURL(urlOf(server.url("/photo.jpg")));
        request->setDownloadProgressDelegate(&progress);
        run(request, delegate);
        ASSERT_EQ(delegate.count("finished"), 1);
        QCoreApplication::processEvents();
        EXPECT_EQ(progress.sum(progress.amounts), c.total);
        EXPECT_EQ(progress.sum(progress.sizes), c.total);
        ASSERT_FALSE(progress.fractions.empty());
        EXPECT_EQ(progress.fractions.back(), c.lastFraction);
    }
}

TEST_F(QNHTTPRequestStatusTest, AProgressDelegateThatLeavesHearsNothingMore)
{
    ScriptedServer server;
    server.on("/photos",
              [](const auto&) { return ServerScript::respond(200, std::string(100000, 'r')); });
    for (const bool upload : {true, false}) {
        SCOPED_TRACE(upload ? "upload delegate" : "download delegate");
        ProgressRecorder progress;
        auto request = QNHTTPRequest::requestWithURL(urlOf(server.url("/photos")));
        request->appendPostData(QByteArray(50000, 'u'));
        if (upload)
            request->setUploadProgressDelegate(&progress);
        else
            request->setDownloadProgressDelegate(&progress);
        // Drops anything recorded while the delegate was being set, so only messages produced by
        // the transfer are judged.
        progress = ProgressRecorder();
        request->startAsynchronous();
        // The progress messages are queued for the main thread, which has not run them yet.
        ASSERT_TRUE(waitForFinishWithoutEvents(*request));
        // The delegate is removed after the request finished but before the queued messages run;
        // processEvents then must deliver nothing to it.
        if (upload)
            request->setUploadProgressDelegate(nullptr);
        else
            request->setDownloadProgressDelegate(nullptr);
        QCoreApplication::processEvents();
        EXPECT_FALSE(progress.heardAnything());
    }
}

TEST_F(QNHTTPRequestStatusTest, AThrottledTransferIsPausedAndArrivesWhole)
{
    const std::string photo(300000, 'b');
    for (const bool upload : {false, true}) {
        SCOPED_TRACE(upload ? "upload" : "download");
        // 256 * 1024 is 262144 bytes per second, less than the 300000-byte photo, so the limiter
        // has to pause the transfer at least once.
        QNHTTPRequest::setMaxBandwidthPerSecond(256 * 1024);
        ScriptedServer server;
        server.enqueue("/photo", ServerScript::respond(200, upload ? "stored" : photo));
        RecordingDelegate delegate;
        auto request = QNHTTPRequest::requestWithURL(urlOf(server.url("/photo")));
        if (upload)
            request->appendPostData(QByteArray::fromStdString(photo));
        run(request, delegate);
        ASSERT_EQ(delegate.count("finished"), 1);
        EXPECT_TRUE(BandwidthLimiter::shared().wakeUpTime())
            << "the limit was reached and the transfer paused";
        if (upload) {
            // Comparing with == inside EXPECT_TRUE keeps a failure from printing two 300000-byte
            // strings.
            EXPECT_TRUE(server.requests().at(0).body == photo);
        } else {
            EXPECT_TRUE(request->responseData().toStdString() == photo);
        }
        // Reset inside the loop so the next pass starts by setting the limit again; TearDown
        // resets it too.
        QNHTTPRequest::setMaxBandwidthPerSecond(0);
    }
}

} // namespace
