// What a request makes of its settings before anything goes out: the method and length, the
// cookie and user-agent headers, gzip, MIME types, copies, and bodies collected in private files.
#include "RequestTestSupport.h"

#include "platform/foundation/Folders.h"
#include "platform/net/CookieJar.h"
#include "sharing/http/Gzip.h"
#include "sharing/http/QNHTTPRequestError.h"
#include "sharing/http/UserAgent.h"
#include "support/TestData.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <sys/stat.h>

namespace {

// The fixture adds nothing to RequestTest; it only groups these tests so that they share its setup
// and the run helper used further down.
class QNHTTPRequestBuildingTest : public RequestTest {};

TEST_F(QNHTTPRequestBuildingTest, ABodySwitchesTheMethodAndSetsTheLength)
{
    // Each row gives the method set before the body, the body appended, and what buildPostBody
    // must leave; an empty expectedLength means the header must be absent, which value() reports
    // as an empty string.
    struct Case {
        QString method;
        QByteArray body;
        QString expectedMethod;
        QString expectedLength; // empty: no Content-Length
    };
    // GET, DELETE and HEAD all turn into POST once a non-empty body is appended, while PUT keeps
    // its method; for example GET with "hello" becomes POST with Content-Length 5. An empty body
    // changes neither the method nor adds a length, even for POST.
    const std::vector<Case> cases{
        {"GET", "hello", "POST", "5"}, {"DELETE", "hi", "POST", "2"}, {"HEAD", "x", "POST", "1"},
        {"PUT", "hello", "PUT", "5"},  {"POST", "", "POST", ""},      {"GET", "", "GET", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.method + " with " + QString::number(c.body.size())).toStdString());
        auto request = QNHTTPRequest::requestWithURL(QUrl("http://example.org/"));
        request->setRequestMethod(c.method);
        request->appendPostData(c.body);
        // buildPostBody is called directly so that the method and headers can be checked without
        // sending anything; haveBuiltPostBody must then be true even when the body was empty.
        request->buildPostBody();
        EXPECT_EQ(request->requestMethod(), c.expectedMethod);
        EXPECT_EQ(request->requestHeaders().value("Content-Length"), c.expectedLength);
        // postLength must equal the body's byte count in every row, including 0 for the empty
        // bodies that get no Content-Length header.
        EXPECT_EQ(request->postLength(), std::uint64_t(c.body.size()));
        EXPECT_TRUE(request->haveBuiltPostBody());
    }
}

TEST_F(QNHTTPRequestBuildingTest, CookieHeaderJoinsTheCookiesInOrder)
{
    // The shared jar is emptied before the cases and again at the end, so cookies stored here
    // cannot reach other tests that use CookieJar::shared().
    CookieJar::shared().removeAll();
    struct Case {
        const char* name;
        QList<Cookie> requestCookies;
        QList<Cookie> stored;
        // Whether the request may add the shared jar's cookies after its own; the last row stores
        // a cookie but turns this off and expects no Cookie header.
        bool persistence;
        QString expected; // empty: no Cookie header
    };
    const std::vector<Case> cases{
        {"none", {}, {}, true, ""},
        {"two of the request",
         {Cookie("a", "1", "example.org"), Cookie("b", "2", "example.org")},
         {},
         true,
         "a=1; b=2"},
        {"the request's, then the shared storage's",
         {Cookie("a", "1", "example.org")},
         {Cookie("session", "xyz", "example.org")},
         true,
         "a=1; session=xyz"},
        {"shared storage not used", {}, {Cookie("session", "xyz", "example.org")}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from an empty jar and stores only its own cookies, so a cookie from an
        // earlier row cannot show up in a later expected header.
        CookieJar::shared().removeAll();
        CookieJar::shared().setCookies(c.stored);
        auto request = QNHTTPRequest::requestWithURL(QUrl("http://example.org/upload"));
        request->setRequestCookies(c.requestCookies);
        request->setUseCookiePersistence(c.persistence);
        request->buildRequestHeaders();
        EXPECT_EQ(request->requestHeaders().value("Cookie"), c.expected);
        // Presence is checked on its own because value() returns an empty string for a missing
        // header, so the first check alone cannot tell absent from empty.
        EXPECT_EQ(request->requestHeaders().contains("Cookie"), !c.expected.isEmpty());
    }
    CookieJar::shared().removeAll();
}

TEST_F(QNHTTPRequestBuildingTest, StandardHeadersAndTheUserAgent)
{
    struct Version {
        QString shortVersion, buildVersion, expected;
    };
    // The build version is appended after " rv:" only when it is non-empty and differs from the
    // short version; with no short version the build version stands alone, so ("", "7") gives "7".
    for (const Version& v : std::vector<Version>{{"2.1", "2.1.3", "2.1 rv:2.1.3"},
                                                 {"2.1", "2.1", "2.1"},
                                                 {"2.1", "", "2.1"},
                                                 {"", "7", "7"}}) {
        EXPECT_EQ(UserAgent::versionPart(v.shortVersion, v.buildVersion), v.expected);
    }
    // compose puts the name and version first, then the platform, the system version and the
    // locale in parentheses, with the locale last.
    EXPECT_EQ(UserAgent::compose("Quorvel", "2.1 rv:2.1.3", "12.4.0", "fr_FR"),
              "Quorvel 2.1 rv:2.1.3 (X11; Linux 12.4.0; fr_FR)");
    // Either failure makes compose return an empty string: a missing name, or a system version
    // such as "12.4" that does not have three parts.
    EXPECT_EQ(UserAgent::compose("", "2.1", "12.4.0", "fr_FR"), "") << "no name, no default";
    EXPECT_EQ(UserAgent::compose("Quorvel", "2.1", "12.4", "fr_FR"), "")
        << "the system version needs three parts";

    auto request = QNHTTPRequest::requestWithURL(QUrl("http://example.org/"));
    // Compressing the request body makes buildRequestHeaders add Content-Encoding: gzip, while
    // Accept-Encoding: gzip comes from compressed responses being allowed by default.
    request->setShouldCompressRequestBody(true);
    request->buildRequestHeaders();
    EXPECT_EQ(request->requestHeaders().value("User-Agent"),
              QNHTTPRequest::defaultUserAgentString());
    EXPECT_TRUE(request->requestHeaders().value("User-Agent").startsWith("Quorvel "));
    EXPECT_EQ(request->requestHeaders().value("Accept-Encoding"), "gzip");
    EXPECT_EQ(request->requestHeaders().value("Content-Encoding"), "gzip");

    auto own = QNHTTPRequest::requestWithURL(QUrl("http://example.org/"));
    // The header is set in lower case, yet the built headers keep "Mine/1" under User-Agent
    // instead of the default, so header names match regardless of case.
    own->addRequestHeader("user-agent", "Mine/1");
    // Refusing compressed responses must drop Accept-Encoding entirely, not send it with an empty
    // value.
    own->setAllowCompressedResponse(false);
    own->buildRequestHeaders();
    EXPECT_EQ(own->requestHeaders().value("User-Agent"), "Mine/1");
    EXPECT_FALSE(own->requestHeaders().contains("Accept-Encoding"));
}

TEST_F(QNHTTPRequestBuildingTest, GzipRoundTrips)
{
    // 100000 pseudo-random bytes from a fixed seed of 7, so the input is the same on every run and
    // barely compresses, unlike the 1 MiB of 'z' added below.
    QByteArray noise(100000, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char& byte : noise)
        byte = char(generator.bounded(256));
    const std::vector<QByteArray> inputs{QByteArray(), QByteArray("a"), noise,
                                         QByteArray(1 << 20, 'z')};
    for (const QByteArray& input : inputs) {
        SCOPED_TRACE(input.size());
        const auto packed = QNHTTPRequest::compressData(input);
        ASSERT_TRUE(packed);
        // The gzip magic bytes 1f 8b are checked only for non-empty input; empty input must still
        // pack into something that decodes back to empty.
        if (!input.isEmpty()) {
            EXPECT_EQ(packed->left(2), QByteArray("\x1f\x8b")) << "a gzip stream";
        }
        EXPECT_EQ(Gzip::uncompress(*packed), input);

        // Every input also goes through the file-to-file path in a fresh scratch folder:
        // compressDataFromFile returns 0 on success, and its output file must decode to the same
        // bytes.
        testsupport::ScratchDir folder;
        QFile source(QString::fromStdString(folder.file("in").string()));
        ASSERT_TRUE(source.open(QIODevice::WriteOnly));
        source.write(input);
        source.close();
        const QString destination = QString::fromStdString(folder.file("out.gz").string());
        ASSERT_EQ(QNHTTPRequest::compressDataFromFile(source.fileName(), destination), 0);
        QFile packedFile(destination);
        ASSERT_TRUE(packedFile.open(QIODevice::ReadOnly));
        EXPECT_EQ(Gzip::uncompress(packedFile.readAll()), input);
    }
    const QByteArray whole = *QNHTTPRequest::compressData("some text to pack");
    // Dropping the last six bytes cuts into the gzip trailer, and uncompress must then return an
    // empty optional rather than partial data.
    EXPECT_FALSE(Gzip::uncompress(whole.left(whole.size() - 6))) << "a cut stream is not decoded";
    EXPECT_FALSE(Gzip::uncompress("not gzip at all"));
    // A source that cannot be opened makes compressDataFromFile return -1 instead of 0.
    EXPECT_EQ(QNHTTPRequest::compressDataFromFile("/nonexistent/file", "/nonexistent/out"), -1);
}

TEST_F(QNHTTPRequestBuildingTest, MimeTypesByExtension)
{
    testsupport::ScratchDir folder;
    const std::vector<std::pair<std::string, QString>> cases{
        {"photo.jpg", "image/jpeg"},
        {"photo.JPEG", "image/jpeg"},
        {"image.png", "image/png"},
        {"reply.json", "application/json"},
        {"what.qzxv", "application/octet-stream"},
        {"noextension", "application/octet-stream"},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        const QString path = QString::fromStdString(folder.file(name).string());
        // The lookup returns an empty string until the file exists, so the extension alone is not
        // enough; once an empty file is created the extension decides, case-insensitively, with
        // unknown or missing extensions falling back to application/octet-stream.
        EXPECT_EQ(QNHTTPRequest::mimeTypeForFileAtPath(path), "") << "no file, no type";
        QFile(path).open(QIODevice::WriteOnly);
        EXPECT_EQ(QNHTTPRequest::mimeTypeForFileAtPath(path), expected);
    }
}

TEST_F(QNHTTPRequestBuildingTest, CopiesKeepTheCallersSettingsOnly)
{
    // The second recording object is passed only as the queue, so that the copy can be seen to
    // come back with a null queue.
    RecordingDelegate delegate, queue;
    auto original = QNHTTPRequest::requestWithURL(QUrl("https://example.org/a"));
    original->setDelegate(&delegate);
    original->setQueue(&queue);
    original->setRequestMethod("PUT");
    original->addRequestHeader("X-Token", "t");
    original->setRequestCookies({Cookie("c", "1", "example.org")});
    original->appendPostData("body");
    original->setUsername("ann");
    original->setProxyHost("proxy.example.org");
    original->setProxyPort(3128);
    original->setTimeOutSeconds(42);
    original->setValidatesSecureCertificate(false);
    original->setShouldCompressRequestBody(true);
    original->setUserInfo({{"k", 1}});
    original->setPersistentConnectionTimeoutSeconds(5);
    // The finish selector is changed from its default and the response-headers selector is
    // cleared, so the copy shows which of these carry over and which go back to their defaults.
    original->setDidFinishSelector(&QNHTTPRequestDelegate::requestFailed);
    original->setDidReceiveResponseHeadersSelector(nullptr);

    const auto copy = original->copy();
    EXPECT_EQ(copy->url(), original->url());
    EXPECT_EQ(copy->delegate(), &delegate);
    EXPECT_EQ(copy->requestMethod(), "PUT");
    EXPECT_EQ(copy->requestHeaders().value("X-Token"), "t");
    EXPECT_EQ(copy->requestCookies().size(), 1);
    EXPECT_EQ(copy->postBody(), "body");
    EXPECT_EQ(copy->username(), "ann");
    EXPECT_EQ(copy->proxyHost(), "proxy.example.org");
    EXPECT_EQ(copy->proxyPort(), 3128);
    EXPECT_EQ(copy->timeOutSeconds(), 42);
    EXPECT_FALSE(copy->validatesSecureCertificate());
    EXPECT_EQ(copy->userInfo().value("k"), 1);
    EXPECT_EQ(copy->persistentConnectionTimeoutSeconds(), 5);
    EXPECT_EQ(copy->didFinishSelector(), &QNHTTPRequestDelegate::requestFailed);
    // The queue, body compression and a cleared response-headers selector are not copied: the copy
    // has no queue, does not compress, and has the default selector again.
    EXPECT_EQ(copy->queue(), nullptr) << "not copied";
    EXPECT_FALSE(copy->shouldCompressRequestBody()) << "not copied";
    EXPECT_EQ(copy->didReceiveResponseHeadersSelector(),
              &QNHTTPRequestDelegate::requestReceivedResponseHeaders)
        << "not copied";

    // HEADRequest makes a HEAD request linked back through mainRequest; it keeps the headers,
    // proxy and timeout, but gets no delegate and no body.
    const auto head = original->HEADRequest();
    EXPECT_EQ(head->requestMethod(), "HEAD");
    EXPECT_EQ(head->mainRequest(), original);
    EXPECT_EQ(head->requestHeaders().value("X-Token"), "t");
    EXPECT_EQ(head->proxyPort(), 3128);
    EXPECT_EQ(head->timeOutSeconds(), 42);
    EXPECT_EQ(head->delegate(), nullptr);
    EXPECT_TRUE(head->postBody().isEmpty());
}

// Returns only the permission bits; if stat fails, the zero-initialised struct gives 0, which
// fails every mode check below.
mode_t modeOf(const QString& path)
{
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 0777;
}

TEST_F(QNHTTPRequestBuildingTest, BodiesOnDiskArePrivateAndGzipped)
{
    testsupport::ScratchDir folder;
    const QString photo = QString::fromStdString(folder.file("photo.jpg").string());
    QFile file(photo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray bytes(600 * 1024, 'p');
    file.write(bytes);
    file.close();

    for (const bool compress : {false, true}) {
        SCOPED_TRACE(compress ? "compressed" : "plain");
        auto request = QNHTTPRequest::requestWithURL(QUrl("http://example.org/"));
        // With streaming from disk on, appending data writes a temporary body file at once, before
        // buildPostBody is called.
        request->setShouldStreamPostDataFromDisk(true);
        request->setShouldCompressRequestBody(compress);
        request->appendPostData("head:");
        request->appendPostDataFromFile(photo);
        ASSERT_TRUE(request->didCreateTemporaryPostDataFile());
        const QString body = request->postBodyFilePath();
        // The temporary body must sit under the caches folder, readable only by its owner (0600),
        // and both its folder and that folder's parent must be 0700.
        EXPECT_TRUE(body.startsWith(Folders::caches())) << body.toStdString();
        EXPECT_EQ(modeOf(body), 0600u);
        EXPECT_EQ(modeOf(QFileInfo(body).absolutePath()), 0700u);
        EXPECT_EQ(modeOf(QFileInfo(QFileInfo(body).absolutePath()).absolutePath()), 0700u);
        request->buildPostBody();
        ASSERT_FALSE(request->error());
        // When compressing, the bytes that go out come from a separate compressed file, and
        // postLength must match that file's size, not the plain body's.
        QFile sent(compress ? request->compressedPostBodyFilePath() : body);
        ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
        const QByteArray content = sent.readAll();
        EXPECT_EQ(request->postLength(), std::uint64_t(content.size()));
        // Either way the bytes sent decode to "head:" followed by the 600 KiB of the photo, in the
        // order they were appended.
        EXPECT_EQ(compress ? *Gzip::uncompress(content) : content, "head:" + bytes);
    }
}

TEST_F(QNHTTPRequestBuildingTest, ABodyThatCannotBeBuiltFailsWithCode8AndNothingGoesOut)
{
    testsupport::ScratchDir folder;
    struct Case {
        const char* name;
        std::function<void(QNHTTPRequest&)> prepare;
        QString description;
    };
    // Two ways a body on disk can fail to build: the temporary body file deleted after it was
    // written, and a source file that does not exist.
    const std::vector<Case> cases{
        {"body file gone",
         [](QNHTTPRequest& request) {
             request.setShouldStreamPostDataFromDisk(true);
             request.appendPostData("x");
             // Deleting the file the request has just created makes the later lookup of its
             // attributes fail, which produces the first description.
             QFile::remove(request.postBodyFilePath());
         },
         "Failed to get attributes for file at path '"},
        {"source file unreadable",
         [](QNHTTPRequest& request) {
             request.setShouldStreamPostDataFromDisk(true);
             request.appendPostDataFromFile("/nonexistent/photo.jpg");
         },
         "Failed to read file at path '/nonexistent/photo.jpg'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDelegate delegate;
        // With both failure cases, no "started" call and a request ID still 0 show that the
        // failure comes before any connection is opened.
        auto request = QNHTTPRequest::requestWithURL(QUrl("http://127.0.0.1:9/"));
        c.prepare(*request);
        run(request, delegate);
        // Exactly one failure, with code 8 and a description starting with the case's text, is
        // reported to the delegate.
        ASSERT_EQ(delegate.failures.size(), 1u);
        EXPECT_EQ(delegate.failures[0].code(), 8);
        EXPECT_TRUE(delegate.failures[0].localizedDescription().startsWith(c.description))
            << delegate.failures[0].localizedDescription().toStdString();
        EXPECT_EQ(delegate.count("started"), 0);
        EXPECT_EQ(request->requestID(), 0u) << "the request never went to the network";
    }
}

} // namespace
