// net_bench: how fast an answer arrives, and how well the bandwidth limit holds.
//
// 1. A download of --megabytes (100) from the scripted server over loopback, plain and over TLS
//    with the test authority, into memory and into a file, against curl on the same server in the
//    same run (curl's own time_total, so its start-up is left out; -o /dev/null against memory,
//    -o in the same folder against a file). Ours and curl's runs alternate; medians of --runs (5).
// 2. Downloads and uploads under the shared bandwidth limit, 64 KB/s and 1 MB/s, each sized for
//    --throttle-seconds (10): the rate achieved, as the slope of the progress reports over time,
//    against the limit.
//
//   net_bench [--runs N] [--megabytes M] [--throttle-seconds S] [--skip-download] [--skip-throttle]
#include "ProgressSamples.h"
#include "sharing/http/QNHTTPRequest.h"
#include "support/TestData.h"
#include "support/net/ScriptedServer.h"
#include "support/net/TestCertificateAuthority.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using testsupport::ScriptedServer;
using testsupport::ServerScript;

namespace {

// The defaults are used when a flag is absent; parse raises values given too low to these floors:
// 1 run, 1 MB, 2 seconds.
struct Options {
    int runs = 5;
    int megabytes = 100;
    int throttleSeconds = 10;
    bool download = true;
    bool throttle = true;
};

Options parse(const QStringList& arguments)
{
    Options options;
    // Index 0 is the program's own name, so it is skipped. Unknown arguments are ignored silently.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // The following argument is read ahead for every flag, but it is consumed (++i) only by
        // flags that take a value. A missing or non-numeric value becomes 0 through toInt, and the
        // std::max floors then replace it.
        const int next = i + 1 < arguments.size() ? arguments[i + 1].toInt() : 0;
        if (argument == "--runs")
            options.runs = std::max(1, next), ++i;
        else if (argument == "--megabytes")
            options.megabytes = std::max(1, next), ++i;
        else if (argument == "--throttle-seconds")
            options.throttleSeconds = std::max(2, next), ++i;
        else if (argument == "--skip-download")
            options.download = false;
        else if (argument == "--skip-throttle")
            options.throttle = false;
    }
    return options;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // This is the upper median: with an even count it takes the higher of the middle two, so
    // sorted {1, 2, 3, 4} gives values[2] = 3. Runs is at least 1 after parse, so the vector holds
    // at least one value here.
    return values[values.size() / 2];
}

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "net_bench: %s\n", what.c_str());
    // Exits the whole process, so a caller of fail never continues past the call.
    std::exit(1);
}

// Runs the request on the shared queue and lets the main thread's callbacks run until it ends.
void runToEnd(const std::shared_ptr<QNHTTPRequest>& request)
{
    request->startAsynchronous();
    // Completion is polled: processEvents delivers the request's callbacks queued to the main
    // thread. The 200 µs sleep keeps the loop from spinning a core, at the cost of up to that much
    // extra in the timed figure.
    while (!request->isFinished()) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // One more pass delivers callbacks posted after the last poll and before isFinished turned
    // true.
    QCoreApplication::processEvents();
    if (request->error())
        fail("request failed: " + request->error()->localizedDescription().toStdString());
}

double timeOurDownload(const std::string& url, const QString& destination, qint64 expected)
{
    auto request = QNHTTPRequest::requestWithURL(QUrl(QString::fromStdString(url)));
    // An empty destination leaves the body in memory, where rawResponseData is checked below.
    if (!destination.isEmpty())
        request->setDownloadDestinationPath(destination);
    QElapsedTimer timer;
    timer.start();
    runToEnd(request);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    // A short transfer fails the benchmark instead of being reported as a fast one.
    const qint64 received =
        destination.isEmpty() ? request->rawResponseData().size() : QFileInfo(destination).size();
    if (received != expected)
        fail("ours received " + std::to_string(received) + " bytes");
    return seconds;
}

double timeCurlDownload(const std::string& url, const QString& output, bool tls)
{
    // -s hides curl's progress meter, and --noproxy * sends loopback directly. -w prints
    // time_total to standard output, which is parsed below, while the body goes to the -o path.
    QStringList arguments{"-s", "--noproxy", "*", "-o", output, "-w", "%{time_total}"};
    if (tls)
        arguments << "--cacert"
                  << QString::fromStdString(
                         testsupport::TestCertificateAuthority::shared().authorityFile().string());
    arguments << QString::fromStdString(url);
    QProcess curl;
    curl.start("curl", arguments);
    // -1 waits without a timeout; a non-zero exit code stops the benchmark with curl's stderr.
    if (!curl.waitForFinished(-1) || curl.exitCode() != 0)
        fail("curl failed: " + curl.readAllStandardError().toStdString());
    return curl.readAllStandardOutput().trimmed().toDouble();
}

void compareDownloads(const Options& options)
{
    // The size is in MiB: 100 << 20 = 104,857,600 bytes.
    const std::string body(std::size_t(options.megabytes) << 20, 'q');
    const ServerScript answer = ServerScript::respond(200, body);
    std::printf("download of %d MB over loopback, medians of %d runs (seconds)\n",
                options.megabytes, options.runs);
    std::printf("%-6s %-7s %8s %8s %7s\n", "server", "into", "ours", "curl", "ratio");
    for (const bool tls : {false, true}) {
        ScriptedServer::Options serverOptions;
        if (tls)
            serverOptions.tls = &testsupport::TestCertificateAuthority::shared().localhost();
        ScriptedServer server(serverOptions);
        const std::string url = server.url("/photo");
        // Both clients write into this one scratch folder, so the file runs compare on the same
        // filesystem.
        testsupport::ScratchDir folder;
        for (const bool toFile : {false, true}) {
            const QString ours =
                toFile ? QString::fromStdString(folder.file("ours.jpg").string()) : QString();
            const QString theirs =
                toFile ? QString::fromStdString(folder.file("curl.jpg").string()) : "/dev/null";
            std::vector<double> ourTimes, curlTimes;
            for (int run = 0; run < options.runs; ++run) {
                // Each download consumes one queued answer, so one is enqueued before ours and one
                // before curl's. Alternating them spreads any drift of the machine over both
                // columns.
                server.enqueue("/photo", answer);
                ourTimes.push_back(timeOurDownload(url, ours, qint64(body.size())));
                server.enqueue("/photo", answer);
                curlTimes.push_back(timeCurlDownload(url, theirs, tls));
            }
            const double ourMedian = median(ourTimes), curlMedian = median(curlTimes);
            std::printf("%-6s %-7s %8.3f %8.3f %7.2f\n", tls ? "tls" : "plain",
                        toFile ? "file" : "memory", ourMedian, curlMedian, ourMedian / curlMedian);
            std::fflush(stdout);
        }
    }
}

void measureThrottle(const Options& options)
{
    std::printf("\nbandwidth limit held for about %d s (rate: slope of the progress reports)\n",
                options.throttleSeconds);
    std::printf("%-9s %10s %10s %9s %12s %8s\n", "direction", "limit B/s", "bytes", "seconds",
                "achieved B/s", "off by");
    for (const bool upload : {false, true}) {
        for (const std::uint64_t limit : {std::uint64_t(64 * 1024), std::uint64_t(1024 * 1024)}) {
            // The size is the limit times the duration, so a transfer held to the limit lasts
            // about --throttle-seconds. Example: 64 KiB/s × 10 = 655,360 bytes.
            const std::size_t size = std::size_t(limit) * std::size_t(options.throttleSeconds);
            ScriptedServer server;
            // For an upload the reply is a short body; only the posted data carries the sized
            // transfer.
            server.enqueue("/limited", ServerScript::respond(200, upload ? std::string("stored")
                                                                         : std::string(size, 't')));
            ProgressSamples progress;
            auto request =
                QNHTTPRequest::requestWithURL(QUrl(QString::fromStdString(server.url("/limited"))));
            if (upload) {
                request->appendPostData(QByteArray(qsizetype(size), 'u'));
                // progress lives on this stack frame; runToEnd returns only after the request has
                // finished, so the delegate outlives the reports.
                request->setUploadProgressDelegate(&progress);
            } else {
                request->setDownloadProgressDelegate(&progress);
            }
            // The limit is set through a static call that covers every request. It is put back to
            // 0 right after this run, so it does not carry into the next row.
            QNHTTPRequest::setMaxBandwidthPerSecond(limit);
            QElapsedTimer timer;
            timer.start();
            runToEnd(request);
            const double seconds = double(timer.nsecsElapsed()) / 1e9;
            QNHTTPRequest::setMaxBandwidthPerSecond(0);
            const double achieved = progress.slope();
            std::printf("%-9s %10llu %10zu %9.2f %12.0f %7.1f%%\n", upload ? "upload" : "download",
                        (unsigned long long)limit, size, seconds, achieved,
                        100.0 * (achieved - double(limit)) / double(limit));
            std::fflush(stdout);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The proxy variables are removed before any request, so neither our client nor curl sends
    // loopback traffic through a proxy.
    for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "HTTPS_PROXY", "ALL_PROXY"})
        ::unsetenv(name);
    const Options options = parse(app.arguments());
    // The authority is created here for its side effect, before either benchmark starts a TLS
    // request or runs curl.
    testsupport::TestCertificateAuthority::shared(); // trusted through SSL_CERT_FILE from here on
    if (options.download)
        compareDownloads(options);
    if (options.throttle)
        measureThrottle(options);
    return 0;
}
