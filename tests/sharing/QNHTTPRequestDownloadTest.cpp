// Downloads into files: the destination is replaced only by a whole body (decoded when it came
// gzip-encoded), a cut or broken download leaves the old file alone, and a partial file resumes
// only where the server's range says it does. Against the scripted server, and lighttpd.
#include "RequestTestSupport.h"

#include "support/TestData.h"
#include "support/net/ExternalServer.h"
#include "support/net/ScriptedServer.h"

#include <QDir>
#include <QFile>

#include <fstream>

using testsupport::ExternalServer;
using testsupport::ScriptedServer;
using testsupport::ServerScript;

namespace {

class QNHTTPRequestDownloadTest : public RequestTest {
protected:
    QString path(const std::string& name) const
    {
        return QString::fromStdString(folder.file(name).string());
    }
    // A download of url to photo.jpg that may resume from photo.part.
    std::shared_ptr<QNHTTPRequest> resumable(const std::string& url) const
    {
        auto request = QNHTTPRequest::requestWithURL(urlOf(url));
        request->setDownloadDestinationPath(path("photo.jpg"));
        request->setTemporaryFileDownloadPath(path("photo.part"));
        request->setAllowResumeForFileDownloads(true);
        return request;
    }
    std::string ownFiles() const
    {
        return QDir(QString::fromStdString(folder.path().string()))
            .entryList(QDir::Files | QDir::Hidden, QDir::Name)
            .join(QLatin1Char(' '))
            .toStdString();
    }
    // Each test gets its own scratch folder, and both `path` and `ownFiles` read it.
    testsupport::ScratchDir folder;
};

// Builds exactly count bytes of rising numbers and commas, so a lost or shifted piece changes the
// content. For example, count 5 builds "0,1,2," (the loop stops once the size reaches 6) and then
// cuts it to "0,1,2".
std::string numbered(int count)
{
    std::string text;
    for (int i = 0; text.size() < std::size_t(count); ++i)
        text += std::to_string(i) + ',';
    // The loop can overshoot by up to one number and its comma, and resizing trims that back to
    // exactly count bytes.
    text.resize(std::size_t(count));
    return text;
}

TEST_F(QNHTTPRequestDownloadTest, OnlyAWholeBodyReplacesTheDestination)
{
    const std::string photo = numbered(300000);
    struct Case {
        const char* name;
        ServerScript script;
        // Empty when the delegate must see finished; otherwise this is the code of its single
        // failure.
        std::optional<int> failureCode;
        QByteArray expected; // the destination afterwards
    };
    // The last two cases fail after bytes have arrived: code 1 for the cut connection, and 8 for a
    // body that claims gzip but is not. Both must leave "the old photo" in place, while the empty
    // 200 still replaces it with an empty file.
    const std::vector<Case> cases{
        {"plain", ServerScript::respond(200, photo), std::nullopt,
         QByteArray::fromStdString(photo)},
        {"gzip-encoded", ServerScript::gzipped(200, photo), std::nullopt,
         QByteArray::fromStdString(photo)},
        {"empty", ServerScript::respond(200, ""), std::nullopt, QByteArray()},
        {"cut in the middle", ServerScript::respond(200, photo).cutAfter(150000), 1,
         "the old photo"},
        {"corrupt gzip", ServerScript::respond(200, photo, {{"Content-Encoding", "gzip"}}), 8,
         "the old photo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rewritten each time, so every case starts from the same earlier destination.
        writeFile(path("photo.jpg"), "the old photo");
        ScriptedServer server;
        server.enqueue("/photo.jpg", c.script);
        RecordingDelegate delegate;
        auto request = QNHTTPRequest::requestWithURL(urlOf(server.url("/photo.jpg")));
        request->setDownloadDestinationPath(path("photo.jpg"));
        run(request, delegate);
        if (c.failureCode) {
            ASSERT_EQ(delegate.failures.size(), 1u);
            EXPECT_EQ(delegate.failures[0].code(), *c.failureCode);
        } else {
            EXPECT_EQ(delegate.count("finished"), 1);
        }
        EXPECT_TRUE(readFile(path("photo.jpg")) == c.expected);
        // No temporary path was set, yet nothing may remain beside the destination, not even after
        // a failure.
        EXPECT_EQ(ownFiles(), "photo.jpg") << "no temporary file is left behind";
        // A download into a file keeps no body in memory, so responseString is an empty optional
        // rather than an empty string.
        EXPECT_EQ(request->responseString(), std::nullopt) << "nothing is kept in memory";
    }
}

TEST_F(QNHTTPRequestDownloadTest, APartialFileResumesOnlyWhereTheRangeStarts)
{
    const std::string whole = numbered(30000);
    const std::string partial = whole.substr(0, 10000);
    // A 206 carrying whole from byte `from` to its end, with a Content-Range naming that start.
    // The end and total stay fixed at 29999/30000.
    const auto range = [&](std::size_t from) {
        return ServerScript::respond(
            206, whole.substr(from),
            {{"Content-Range", "bytes " + std::to_string(from) + "-29999/30000"}});
    };
    struct Case {
        const char* name;
        std::vector<ServerScript> answers;
        std::size_t requests;
    };
    // Only a range starting at 10000 (the part file's size) may be appended, and a 200 replaces
    // the part. A range starting anywhere else, such as 5000 or 20000, must make the request ask
    // once more without Range and take the full 200.
    const std::vector<Case> cases{
        {"range granted", {range(10000)}, 1},
        {"range ignored", {ServerScript::respond(200, whole)}, 1},
        {"another range: asked again without one",
         {range(5000), ServerScript::respond(200, whole)},
         2},
        {"a range past the partial file", {range(20000), ServerScript::respond(200, whole)}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 10000 bytes are already on disk, so the first request must ask for bytes=10000- in every
        // case.
        writeFile(path("photo.part"), QByteArray::fromStdString(partial));
        ScriptedServer server;
        for (const ServerScript& answer : c.answers)
            server.enqueue("/photo.jpg", answer);
        RecordingDelegate delegate;
        auto request = resumable(server.url("/photo.jpg"));
        run(request, delegate);
        ASSERT_EQ(delegate.count("finished"), 1);
        EXPECT_TRUE(readFile(path("photo.jpg")).toStdString() == whole);
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), c.requests);
        EXPECT_EQ(requests[0].header("Range"), "bytes=10000-");
        if (c.requests > 1) {
            // After a mismatched range, the second request asks for the whole body.
            EXPECT_FALSE(requests.back().hasHeader("Range"));
        }
        // Once the download succeeds, photo.part no longer exists.
        EXPECT_EQ(ownFiles(), "photo.jpg");
    }
}

TEST_F(QNHTTPRequestDownloadTest, ACutResumableDownloadKeepsItsPartAndALaterRequestFinishesIt)
{
    const std::string whole = numbered(200000);
    ScriptedServer server;
    // The first answer announces 200000 bytes but closes after 60000. The `on` handler then serves
    // every later request.
    server.enqueue("/photo.jpg", ServerScript::respond(200, whole).cutAfter(60000));
    server.on("/photo.jpg", [&](const testsupport::RecordedRequest& sent) {
        // The Range value has the form "bytes=N-". Dropping the six characters "bytes=" leaves N,
        // and stoul stops at the dash.
        const std::size_t from = std::stoul(sent.header("Range").substr(6));
        return ServerScript::respond(
            206, whole.substr(from),
            {{"Content-Range", "bytes " + std::to_string(from) + "-199999/200000"}});
    });
    // Attempt 0 must fail at the cut, so finished is 0. Attempt 1 must finish by resuming from the
    // kept part, so finished is 1.
    for (int attempt = 0; attempt < 2; ++attempt) {
        RecordingDelegate delegate;
        auto request = resumable(server.url("/photo.jpg"));
        run(request, delegate);
        EXPECT_EQ(delegate.count("finished"), attempt);
    }
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[0].hasHeader("Range"));
    ASSERT_TRUE(requests[1].hasHeader("Range"));
    // A start above 0 shows that what the first attempt wrote to photo.part was kept and used.
    EXPECT_GT(std::stoul(requests[1].header("Range").substr(6)), 0u)
        << "the kept part is not fetched again";
    EXPECT_TRUE(readFile(path("photo.jpg")).toStdString() == whole);
    EXPECT_FALSE(QFile::exists(path("photo.part")));
}

TEST_F(QNHTTPRequestDownloadTest, AStalledResumableDownloadIsRetriedFromWhereItStopped)
{
    const std::string whole = numbered(200000);
    ScriptedServer server;
    // The first answer stops after its first piece and says nothing more for a long while.
    server.enqueue("/photo.jpg",
                   ServerScript::respond(200, whole).trickle(80000, std::chrono::seconds(20)));
    server.on("/photo.jpg", [&](const testsupport::RecordedRequest& sent) {
        const std::size_t from = std::stoul(sent.header("Range").substr(6));
        return ServerScript::respond(
            206, whole.substr(from),
            {{"Content-Range", "bytes " + std::to_string(from) + "-199999/200000"}});
    });
    RecordingDelegate delegate;
    auto request = resumable(server.url("/photo.jpg"));
    // Half a second without data counts as a timeout, well inside the 20-second stall after the
    // first 80000 bytes.
    request->setTimeOutSeconds(0.5);
    // One retry is allowed, and it must carry a Range from the bytes already written rather than
    // start over.
    request->setNumberOfTimesToRetryOnTimeout(1);
    run(request, delegate);
    ASSERT_EQ(delegate.count("finished"), 1);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    ASSERT_TRUE(requests[1].hasHeader("Range"));
    EXPECT_GT(std::stoul(requests[1].header("Range").substr(6)), 0u);
    EXPECT_TRUE(readFile(path("photo.jpg")).toStdString() == whole);
    EXPECT_EQ(ownFiles(), "photo.jpg");
}

TEST_F(QNHTTPRequestDownloadTest, ARealServerResumesAndCompresses)
{
    // The document root lighttpd serves, separate from the fixture's folder where the downloads
    // land.
    testsupport::ScratchDir root;
    const std::string whole = numbered(500000);
    std::ofstream(root.file("photo.jpg"), std::ios::binary) << whole;
    // About 100 KB of repetitive digits, which gzip shrinks well.
    std::ofstream(root.file("albums.json"), std::ios::binary) << "[" << numbered(100000) << "]";
    const auto server = ExternalServer::lighttpd(root.path(), {.gzip = true});
    ASSERT_TRUE(server) << "lighttpd (with mod_deflate) did not start";
    const std::string base = "http://127.0.0.1:" + std::to_string(server->port());

    // 123456 bytes already exist, so the server must answer 206 with the other 376544 (500000 -
    // 123456).
    writeFile(path("photo.part"), QByteArray::fromStdString(whole.substr(0, 123456)));
    RecordingDelegate resumed;
    auto download = resumable(base + "/photo.jpg");
    run(download, resumed);
    ASSERT_EQ(resumed.count("finished"), 1) << server->log();
    EXPECT_EQ(download->responseStatusCode(), 206);
    // Only the missing bytes cross the wire.
    EXPECT_EQ(download->totalBytesRead(), 500000u - 123456u);
    EXPECT_TRUE(readFile(path("photo.jpg")).toStdString() == whole);

    // The compressed reply is checked both in memory and in a file, and each must decode back to
    // the text served.
    for (const bool toFile : {false, true}) {
        SCOPED_TRACE(toFile ? "into a file" : "into memory");
        RecordingDelegate compressed;
        auto request = QNHTTPRequest::requestWithURL(urlOf(base + "/albums.json"));
        if (toFile)
            request->setDownloadDestinationPath(path("albums.json"));
        run(request, compressed);
        ASSERT_EQ(compressed.count("finished"), 1) << server->log();
        EXPECT_TRUE(request->isResponseCompressed());
        // Bytes read count the compressed stream, so they stay below the size of the text they
        // expand to.
        EXPECT_LT(request->totalBytesRead(), 100000u);
        const QByteArray expected = QByteArray::fromStdString("[" + numbered(100000) + "]");
        EXPECT_TRUE((toFile ? readFile(path("albums.json")) : request->responseData()) == expected);
    }
}

} // namespace
