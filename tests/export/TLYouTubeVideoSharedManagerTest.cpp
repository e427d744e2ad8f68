// The online help-video list against a server on this machine: a good list is stored, anything
// else keeps the stored one, nothing is asked offline or unconfigured, one download at a time, a
// silent server gives up without holding the GUI thread; reading the list and the property lists
// it comes in; the online video's page.
#include "export/TLYouTubeVideoSharedManager.h"

#include "export/PropertyList.h"
#include "export/TLYouTubeWindowController.h"
#include "kit/ServiceUtils.h"
#include "platform/foundation/UserDefaults.h"
#include "support/FixedReachability.h"
#include "support/TestData.h"

#include <QDateTime>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace std::chrono_literals;

// The reference list holds two erase videos as an array under one key and one crop video as a
// plain string. Tests can then read both the indexed form and the single form. "erase-two" at
// index 1 is what the later loop checks after every rejected download.
const QByteArray goodList = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>QuorVelEraseHelpVideos</key>
  <array><string>erase_one</string><string>erase-two</string></array>
  <key>QuorVelCropHelpVideo</key>
  <string>crop01</string>
</dict>
</plist>
)";

// Answers each GET with one fixed body, or never; counts the requests.
class ListServer {
public:
    // Listening on port 0 lets the system pick a free loopback port, which address() reports, so
    // several servers in one test never collide.
    explicit ListServer(std::optional<QByteArray> body) : body_(std::move(body))
    {
        server_.listen(QHostAddress::LocalHost, 0);
        // Pending connections are drained in a loop because one newConnection signal may stand for
        // several sockets. Each readyRead handler is bound to its socket as context, so it goes
        // away with that socket.
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { serve(socket); });
        });
    }
    // The address is plain http on 127.0.0.1. The listUrl cases show this host is accepted without
    // https.
    QString address() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
    }
    // Incremented in serve() once the bytes seen so far contain the end of an HTTP head. The
    // single-request tests expect exactly 1.
    int requests = 0;
    // Bytes from every socket and every read of this server are appended here. The startsWith
    // check therefore relies on the first request being at the front.
    QByteArray lastRequest;

private:
    // Nothing is counted until the blank line that ends the head has arrived. With no body
    // configured, the socket is left open and unanswered, which is how the silent server is made.
    void serve(QTcpSocket* socket)
    {
        lastRequest += socket->readAll();
        if (!lastRequest.contains("\r\n\r\n"))
            return;
        ++requests;
        if (!body_)
            return;
        // Content-Length gives the body's byte size. Connection: close and disconnectFromHost then
        // end the exchange after one reply.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\nConnection: "
                      "close\r\nContent-Length: " +
                      QByteArray::number(body_->size()) + "\r\n\r\n" + *body_);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    std::optional<QByteArray> body_;
};

using testsupport::FixedReachability;

// Each test gets a settings file in its own scratch directory and a reachability that reports
// online. The destructor clears the global reachability so no later test inherits a fixed answer.
class TLYouTubeVideoSharedManagerTest : public ::testing::Test {
protected:
    TLYouTubeVideoSharedManagerTest()
        : defaults(QString::fromStdString(scratch.file("settings.ini").string()))
    {
        setOnline(true);
    }
    ~TLYouTubeVideoSharedManagerTest() override { ServiceUtils::setNetworkReachability(nullptr); }

    // The reachability lives in ServiceUtils and is process-wide, so switching it affects every
    // manager, not only the one about to be made.
    static void setOnline(bool online)
    {
        ServiceUtils::setNetworkReachability(std::make_unique<FixedReachability>(online));
    }

    // Downloads from the server with a fresh manager over the test's settings and waits for the
    // end.
    std::unique_ptr<TLYouTubeVideoSharedManager> download(const ListServer& server)
    {
        // This points the list setting at this server's loopback address, which listUrl accepts
        // over plain http.
        defaults.setString(TLYouTubeVideoSharedManager::kListUrlKey, server.address());
        auto manager = std::make_unique<TLYouTubeVideoSharedManager>(defaults);
        manager->loadVideosFromServer();
        // qWaitFor spins the event loop, which both the server's handlers and the manager's reply
        // need. It returns true as soon as loading ends, false only after 20 seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !manager->isLoading(); }, 20000));
        return manager;
    }

    testsupport::ScratchDir scratch;
    UserDefaults defaults;
};

TEST_F(TLYouTubeVideoSharedManagerTest, GoodListIsStoredAndLaterListsKeepIt)
{
    ListServer good(goodList);
    const auto manager = download(good);
    EXPECT_EQ(good.requests, 1);
    // Whatever path the setting had, the request goes to the fixed list path, as the listUrl cases
    // show.
    EXPECT_TRUE(
        good.lastRequest.startsWith("GET /appdata/quorvel_mac/youtubhelp.plist HTTP/1.1\r\n"))
        << good.lastRequest.toStdString();
    EXPECT_EQ(manager->youTubeLinkForKey(TLYouTubeCropHelpVideo), "crop01");
    // The stored dictionary equals what the manager serves, so the list was persisted, not only
    // kept in memory.
    EXPECT_EQ(defaults.dictionary(TLYouTubeVideoLoadedVideosLinks),
              manager->youTubeVideoDictionary());

    // The string alone is kMaxListBytes bytes, and the tags push the body past the limit. The body
    // is well formed yet must be refused for its size.
    const QByteArray tooLarge = "<plist><dict><key>k</key><string>" +
                                QByteArray(TLYouTubeVideoSharedManager::kMaxListBytes, 'x') +
                                "</string></dict></plist>";
    // Each body fails differently: too large, not XML, the binary property-list signature, an
    // array at the root instead of a dictionary, and a key with no value.
    const QByteArray others[] = {
        tooLarge,
        "garbage",
        "bplist00\x01\x02",
        "<plist><array><string>a</string></array></plist>",
        "<plist><dict><key>k</key></dict></plist>",
    };
    for (const QByteArray& body : others) {
        ListServer server(body);
        // A fresh manager over the same settings must still read "erase-two" at index 1. A
        // rejected list therefore neither replaces nor clears the stored one.
        const auto later = download(server);
        EXPECT_EQ(server.requests, 1);
        EXPECT_EQ(later->youTubeLinkForKey(TLYouTubeEraseHelpVideos, 1), "erase-two")
            << body.left(60).toStdString();
        EXPECT_EQ(
            defaults.dictionary(TLYouTubeVideoLoadedVideosLinks).value(TLYouTubeCropHelpVideo),
            "crop01");
    }
}

TEST_F(TLYouTubeVideoSharedManagerTest, NoRequestOfflineOrUnconfiguredAndOneAtATime)
{
    ListServer server(goodList);
    // A stored list that no download produces, so its survival shows nothing overwrote it.
    defaults.setObject(TLYouTubeVideoLoadedVideosLinks, QVariantMap{{"kept", "yes"}});

    setOnline(false);
    TLYouTubeVideoSharedManager offline(defaults);
    // The address is set only after the manager exists but before loading. The offline
    // reachability is then the only reason nothing is requested.
    defaults.setString(TLYouTubeVideoSharedManager::kListUrlKey, server.address());
    offline.loadVideosFromServer();
    EXPECT_FALSE(offline.isLoading()) << "nothing waits";
    EXPECT_EQ(offline.youTubeLinkForKey("kept"), "yes") << "the stored list stays";

    setOnline(true);
    // With the key removed there is no list address, and the manager must not start loading.
    defaults.removeObject(TLYouTubeVideoSharedManager::kListUrlKey);
    TLYouTubeVideoSharedManager unconfigured(defaults);
    unconfigured.loadVideosFromServer();
    EXPECT_FALSE(unconfigured.isLoading());

    defaults.setString(TLYouTubeVideoSharedManager::kListUrlKey, server.address());
    TLYouTubeVideoSharedManager twice(defaults);
    twice.loadVideosFromServer();
    // The second call comes before the event loop has run once, so the first load is still in
    // progress.
    twice.loadVideosFromServer();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !twice.isLoading(); }, 20000));
    EXPECT_EQ(server.requests, 1) << "the second call starts nothing while the first runs";
}

TEST_F(TLYouTubeVideoSharedManagerTest, SilentServerGivesUpWithoutHoldingTheGuiThread)
{
    ListServer silent(std::nullopt);
    defaults.setString(TLYouTubeVideoSharedManager::kListUrlKey, silent.address());
    defaults.setObject(TLYouTubeVideoLoadedVideosLinks, QVariantMap{{"kept", "yes"}});
    TLYouTubeVideoSharedManager manager(defaults);
    // A 300 ms timeout keeps the test short; the 20-second wait below is far above it.
    manager.setTimeout(300ms);
    int ticks = 0;
    // A 10 ms ticker on the same thread counts event-loop turns. More than three ticks during the
    // wait means the request did not block that thread.
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    manager.loadVideosFromServer();
    // Loading is reported as soon as the call returns, before any reply could arrive.
    EXPECT_TRUE(manager.isLoading());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !manager.isLoading(); }, 20000));
    EXPECT_EQ(silent.requests, 1);
    EXPECT_GT(ticks, 3) << "the GUI thread ran on while the request waited";
    EXPECT_EQ(manager.youTubeLinkForKey("kept"), "yes");
}

TEST_F(TLYouTubeVideoSharedManagerTest, LinksByKeyAndIndex)
{
    defaults.setObject(TLYouTubeVideoLoadedVideosLinks,
                       QVariantMap{{"list", QVariantList{"a", "b"}}, {"one", "single"}});
    const TLYouTubeVideoSharedManager manager(defaults);
    // Out-of-range indexes either way, an index into a key holding a single string rather than a
    // list, and a missing key all give an empty string.
    const struct {
        const char* key;
        int index;
        const char* expected;
    } cases[] = {
        {"list", 0, "a"}, {"list", 1, "b"}, {"list", 2, ""},
        {"list", -1, ""}, {"one", 0, ""},   {"missing", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(manager.youTubeLinkForKey(c.key, c.index), c.expected) << c.key << " " << c.index;
    // Without an index the single string comes back. For a missing key the result is an invalid
    // QVariant rather than an empty string.
    EXPECT_EQ(manager.youTubeLinkForKey("one"), "single");
    EXPECT_FALSE(manager.youTubeLinkForKey("missing").isValid());
}

TEST(TLYouTubeListUrlTest, OnlySafeAddresses)
{
    const struct {
        const char* setting;
        const char* url;
    } cases[] = {
        {"https://content.example.org",
         "https://content.example.org/appdata/quorvel_mac/youtubhelp.plist"},
        {"https://content.example.org/other?x=1#y",
         "https://content.example.org/appdata/quorvel_mac/youtubhelp.plist"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/appdata/quorvel_mac/youtubhelp.plist"},
        {"http://localhost", "http://localhost/appdata/quorvel_mac/youtubhelp.plist"},
        {"http://content.example.org", ""},
        {"ftp://content.example.org", ""},
        {"", ""},
        {"not an address", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TLYouTubeVideoSharedManager::listUrl(c.setting).toString(), c.url) << c.setting;
}

TEST(PropertyListTest, ReadsTheXmlForm)
{
    const QByteArray list = R"(<?xml version="1.0"?><plist version="1.0"><dict>
        <key>s</key><string>text &amp; more</string>
        <key>i</key><integer>-42</integer>
        <key>r</key><real>2.5</real>
        <key>t</key><true/>
        <key>f</key><false/>
        <key>d</key><date>2020-01-02T03:04:05Z</date>
        <key>b</key><data>aGVsbG8=</data>
        <key>a</key><array><integer>1</integer><dict/></array>
    </dict></plist>)";
    QString error;
    // On failure fromXml returns an empty optional and fills the error string.
    const std::optional<QVariant> object = PropertyList::fromXml(list, &error);
    ASSERT_TRUE(object) << error.toStdString();
    const QVariantMap map = object->toMap();
    EXPECT_EQ(map.value("s"), "text & more");
    EXPECT_EQ(map.value("i").toLongLong(), -42);
    EXPECT_EQ(map.value("r").toDouble(), 2.5);
    EXPECT_EQ(map.value("t"), true);
    EXPECT_EQ(map.value("f"), false);
    // The date element is read as a UTC QDateTime.
    EXPECT_EQ(map.value("d").toDateTime(), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC));
    EXPECT_EQ(map.value("b").toByteArray(), "hello");
    // Integers come back as qint64, hence the cast in the expected list. An empty dict element
    // reads as an empty map.
    EXPECT_EQ(map.value("a").toList(), (QVariantList{qint64(1), QVariantMap{}}));
}

TEST(PropertyListTest, RefusesWhatIsNotAPropertyList)
{
    // Nesting goes two levels past kMaxDepth, so only the depth limit can refuse this otherwise
    // well-formed list.
    const QByteArray deep =
        QByteArray("<plist>") + QByteArray("<array>").repeated(PropertyList::kMaxDepth + 2) +
        QByteArray("</array>").repeated(PropertyList::kMaxDepth + 2) + "</plist>";
    // Every case must give both no value and a non-empty error message.
    const QByteArray cases[] = {
        "",
        "bplist00",
        "garbage",
        "<html><body/></html>",
        "<plist></plist>",
        "<plist><dict><key>k</key></dict></plist>",
        "<plist><dict><string>no key</string></dict></plist>",
        "<plist><integer>twelve</integer></plist>",
        "<plist><date>yesterday</date></plist>",
        "<plist><unknown/></plist>",
        "<plist><dict><key>k</key><string>unclosed</dict></plist>",
        deep,
    };
    for (const QByteArray& bytes : cases) {
        QString error;
        EXPECT_FALSE(PropertyList::fromXml(bytes, &error)) << bytes.left(60).toStdString();
        EXPECT_FALSE(error.isEmpty()) << bytes.left(60).toStdString();
    }
}

// The page opener is replaced so no browser starts and each opened URL is recorded. Its return of
// true is what setYouTubeVideoName reports when a case opens.
TEST(TLYouTubeWindowControllerTest, OpensThePlayerPageOfACheckedIdentifier)
{
    // This is written to the process-wide standard defaults, not a scratch file, so it is removed
    // at the end of the test.
    UserDefaults::standard().setString(TLYouTubeWindowController::kServiceUrlKey,
                                       "https://videos.example.org");
    TLYouTubeWindowController controller;
    QList<QUrl> opened;
    controller.setPageOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    // An identifier like the first, or 64 characters, opens a page. One of 65 characters, empty,
    // or with a space, quote, angle bracket, dot, slash or non-ASCII letter does not.
    const struct {
        QString identifier;
        bool opens;
    } cases[] = {
        {"dQw-4_w9WgX", true},
        {QString(64, QLatin1Char('a')), true},
        {QString(65, QLatin1Char('a')), false},
        {"", false},
        {"a b", false},
        {"x\"><script>", false},
        {"../../etc", false},
        {QStringLiteral("caf\u00e9"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(controller.setYouTubeVideoName(c.identifier), c.opens)
            << c.identifier.toStdString();
    // Two of the eight cases open a page. The URL is the service setting, then /v/, the identifier
    // and a fixed player query.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.front().toString(),
              "https://videos.example.org/v/"
              "dQw-4_w9WgX?version=3&feature=player_embedded&autoplay=1&showinfo=0");

    // With the service setting empty, plain http or without a scheme, even a valid identifier
    // opens nothing, so the opener count stays at two.
    for (const char* service : {"", "http://videos.example.org", "videos.example.org"}) {
        UserDefaults::standard().setString(TLYouTubeWindowController::kServiceUrlKey, service);
        EXPECT_FALSE(controller.setYouTubeVideoName("abc")) << service;
    }
    UserDefaults::standard().removeObject(TLYouTubeWindowController::kServiceUrlKey);
    EXPECT_EQ(opened.size(), 2);
}

} // namespace
