// RequestTestSupport: the delegate notes each call with the thread it came on.
#include "RequestTestSupport.h"

#include "platform/foundation/Dispatch.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

// Every callback passes through here; allOnMainThread stays false after the first call from
// another thread, so one stray call is caught even if later calls are on the main thread.
void RecordingDelegate::note(const std::string& call)
{
    calls.push_back(call);
    allOnMainThread = allOnMainThread && Dispatch::isMainThread();
}

void RecordingDelegate::requestStarted(QNHTTPRequest&)
{
    note("started");
}

void RecordingDelegate::requestReceivedResponseHeaders(QNHTTPRequest&)
{
    note("headers");
}

void RecordingDelegate::requestFinished(QNHTTPRequest&)
{
    note("finished");
}

// The error is copied only when the request carries one, and onFailure runs after the failure is
// noted, so it sees the record already complete.
void RecordingDelegate::requestFailed(QNHTTPRequest& request)
{
    note("failed");
    if (request.error())
        failures.push_back(*request.error());
    if (onFailure)
        onFailure(request);
}

void RecordingDelegate::requestDidReceiveData(QNHTTPRequest&, const QByteArray& bytes)
{
    note("data");
    data += bytes;
}

void RecordingDelegate::authenticationNeededForRequest(QNHTTPRequest& request)
{
    note("authentication");
    if (onAuthentication)
        onAuthentication(request);
}

// Server and proxy questions share one answer callback; only the name written to calls tells them
// apart.
void RecordingDelegate::proxyAuthenticationNeededForRequest(QNHTTPRequest& request)
{
    note("proxy authentication");
    if (onAuthentication)
        onAuthentication(request);
}

// Counts exact matches only, so "authentication" does not count "proxy authentication".
int RecordingDelegate::count(const std::string& call) const
{
    return int(std::count(calls.begin(), calls.end(), call));
}

bool waitUntil(const std::function<bool()>& done, int milliseconds)
{
    return QTest::qWaitFor(done, milliseconds);
}

// Sleeps on the calling thread, so nothing queued for the main thread runs; the request has to
// finish from another thread. The final check reports a finish that lands just at the deadline.
bool waitForFinishWithoutEvents(const QNHTTPRequest& request, int milliseconds)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!request.isFinished() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return request.isFinished();
}

void RequestTest::SetUp()
{
    // The listed names are cleared before each test.
    for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "no_proxy", "HTTPS_PROXY",
                             "ALL_PROXY", "NO_PROXY"})
        ::unsetenv(name);
}

void RequestTest::run(const std::shared_ptr<QNHTTPRequest>& request, RecordingDelegate& delegate)
{
    // The delegate is set before the start so the first callback is not missed.
    request->setDelegate(&delegate);
    request->startAsynchronous();
    // A timeout records a fatal failure but returns only from run; the calling test carries on.
    ASSERT_TRUE(waitUntil([&] { return delegate.ended(); }));
}

QUrl urlOf(const std::string& url)
{
    return QUrl(QString::fromStdString(url));
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Comparing the written count with the size fails the test on a short write.
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // The placeholder shows up in a failed comparison instead of an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
