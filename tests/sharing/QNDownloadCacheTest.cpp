// The download cache on a scratch folder with a clock of the test's own: keys, its folders, what
// is kept and how, expiry, damaged entries, the two stores and clearing them, and the shared
// cache in the user's cache folder. Answers reach it through real requests to the scripted
// server, as they do in the program.
#include "RequestTestSupport.h"

#include "platform/foundation/Folders.h"
#include "sharing/http/CachedHeaders.h"
#include "sharing/http/QNDownloadCache.h"
#include "sharing/http/RFC1123Date.h"
#include "support/TestData.h"
#include "support/net/ScriptedServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::ScriptedServer;
using testsupport::ServerScript;

namespace {

using Configure = std::function<void(QNHTTPRequest&)>;

// Each test gets a cache rooted at the scratch folder's "cache", whose clock reads the fixture's
// now.
class QNDownloadCacheTest : public RequestTest {
protected:
    void SetUp() override
    {
        RequestTest::SetUp();
        // The clock captures this, so assigning now later moves the cache's time. The expiry and
        // policy tests depend on this.
        cache = std::make_shared<QNDownloadCache>([this] { return now; });
        // Taking the root creates it along with the session and permanent stores, each with mode
        // 0700, as SettingsAndTheirDefaults checks.
        cache->setStoragePath(root());
    }

    QString path(const std::string& name) const
    {
        return QString::fromStdString(folder.file(name).string());
    }
    QString root() const { return path("cache"); }
    // Policy 0 (SessionStoragePolicy) maps to SessionStore, and any other value maps to
    // PermanentStore.
    QString store(int storagePolicy) const
    {
        return root() + (storagePolicy == QNDownloadCache::SessionStoragePolicy
                             ? "/SessionStore"
                             : "/PermanentStore");
    }
    // An entry is a pair of files named by the request's key: .cachedheaders and .cacheddata.
    QString entryFile(int storagePolicy, const std::string& url, const char* extension) const
    {
        return store(storagePolicy) + '/' + QNDownloadCache::keyForRequest(*request(url)) + '.' +
               extension;
    }
    // Folders and hidden files are listed too, so leftovers of any kind show up in the count.
    QStringList filesIn(int storagePolicy) const
    {
        return QDir(store(storagePolicy))
            .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    // This request has no cache attached. It is used only to ask the cache about a URL without
    // fetching anything.
    static std::shared_ptr<QNHTTPRequest> request(const std::string& url)
    {
        return QNHTTPRequest::requestWithURL(urlOf(url));
    }
    // Fetches url through the cache with policy; configure adjusts the request first.
    std::shared_ptr<QNHTTPRequest> fetch(const std::string& url, int policy,
                                         const Configure& configure = {})
    {
        auto fetched = QNHTTPRequest::requestWithURL(urlOf(url), cache, policy);
        // Cookie persistence is off so that no stored cookie adds a Cookie header, because a
        // request carrying a cookie is never cached.
        fetched->setUseCookiePersistence(false);
        if (configure)
            configure(*fetched);
        RecordingDelegate delegate;
        run(fetched, delegate);
        // Exactly one finished callback is expected, whether the answer came from the server or
        // from the copy.
        EXPECT_EQ(delegate.count("finished"), 1) << url;
        return fetched;
    }
    // What the cache holds for url, as a new request without credentials asks for it.
    std::string copyOf(const std::string& url)
    {
        return cache->cachedResponseDataForRequest(*request(url)).value_or("<none>").toStdString();
    }

    testsupport::ScratchDir folder;
    // The starting time of every test. The stored fetch date is formatted from it.
    QDateTime now{QDate(2026, 3, 1), QTime(12, 0), Qt::UTC};
    std::shared_ptr<QNDownloadCache> cache;
};

TEST_F(QNDownloadCacheTest, KeysAreTheUpperCaseMD5OfTheWholeURL)
{
    // The first two URLs differ only in letter case and must still get different keys.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"http://example.org/Photo.jpg", "1006453250B468F1CBF1FF3BF63FF5ED"},
        {"http://example.org/photo.jpg", "2F5F3B50505A62B6854FBB95CA241ABC"},
        {"https://example.org/a b?x=1&y=\xC3\xA9", "D5DAA5504E8D3FB255F4A3932A794FD2"},
    };
    for (const auto& [url, key] : cases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(QNDownloadCache::keyForRequest(
                      *QNHTTPRequest::requestWithURL(QUrl(QString::fromUtf8(url)))),
                  key);
    }
}

TEST_F(QNDownloadCacheTest, SettingsAndTheirDefaults)
{
    QNDownloadCache fresh;
    EXPECT_EQ(fresh.defaultCachePolicy(), QNCacheDelegate::ReloadIfDifferentCachePolicy);
    EXPECT_TRUE(fresh.shouldRespectCacheControlHeaders());
    EXPECT_TRUE(fresh.storagePath().isEmpty());
    // Without a root, lookups give an empty path rather than one relative to the working folder.
    EXPECT_EQ(fresh.pathToCachedResponseDataForRequest(*request("http://example.org/")), QString())
        << "a cache without a root holds nothing";
    fresh.setDefaultCachePolicy(QNCacheDelegate::OnlyLoadIfNotCachedCachePolicy);
    EXPECT_EQ(fresh.defaultCachePolicy(), QNCacheDelegate::OnlyLoadIfNotCachedCachePolicy);
    fresh.setDefaultCachePolicy(QNCacheDelegate::DefaultCachePolicy);
    // Setting DefaultCachePolicy resolves to ReloadIfDifferentCachePolicy, so the placeholder
    // itself is never kept.
    EXPECT_EQ(fresh.defaultCachePolicy(), QNCacheDelegate::ReloadIfDifferentCachePolicy);
    const auto lock = std::make_shared<std::recursive_mutex>();
    fresh.setAccessLock(lock);
    EXPECT_EQ(fresh.accessLock(), lock);
    fresh.setAccessLock(nullptr);
    // A null lock is replaced by a lock of the cache's own, so accessLock is never null here.
    EXPECT_NE(fresh.accessLock(), nullptr);

    EXPECT_EQ(cache->storagePath(), root());
    for (const QString& made : {root(), store(0), store(1)}) {
        struct stat status {};
        // lstat reports a link itself rather than its target, so a link in place of a folder would
        // show up here.
        ASSERT_EQ(::lstat(QFile::encodeName(made).constData(), &status), 0) << made.toStdString();
        EXPECT_EQ(status.st_mode & 0777, 0700u) << made.toStdString();
    }
}

TEST_F(QNDownloadCacheTest, TheRootMustBeAPrivateFolderOfTheUser)
{
    struct Case {
        const char* name;
        std::function<void(const QString& path)> prepare;
        const char* exception;
    };
    // Every case must leave the cache without a root, even though SetUp had already given it one.
    std::vector<Case> cases{
        {"a file in the way", [](const QString& path) { writeFile(path, "x"); },
         "FileExistsAtCachePath"},
        {"a file in place of the session store",
         [](const QString& path) {
             QDir().mkdir(path);
             writeFile(path + "/SessionStore", "x");
         },
         "FileExistsAtCachePath"},
        {"a link to a folder",
         [this](const QString& path) {
             QDir().mkdir(this->path("elsewhere"));
             QFile::link(this->path("elsewhere"), path);
         },
         "FileExistsAtCachePath"},
        {"no parent folder", [](const QString&) {}, "FailedToCreateCacheDirectory"},
    };
    // Giving a folder to another user needs root privileges, so this case is added only when
    // running as root.
    if (::geteuid() == 0) {
        cases.push_back({"a folder of another user",
                         [](const QString& path) {
                             QDir().mkdir(path);
                             ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534),
                                       0);
                         },
                         "FailedToCreateCacheDirectory"});
    }
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The missing-parent case needs a path under a folder that does not exist. Every other
        // case gets its own fresh root1, root2, and so on, so no case sees another's leftovers.
        const QString target = std::string(c.name) == "no parent folder"
                                   ? path("missing/cache")
                                   : path("root" + std::to_string(++number));
        c.prepare(target);
        try {
            cache->setStoragePath(target);
            // This line is reached only when setStoragePath did not throw.
            ADD_FAILURE() << "no exception";
        } catch (const NamedException& exception) {
            EXPECT_EQ(exception.name(), c.exception);
        }
        // A refused root clears the previous root, so the cache holds nothing rather than falling
        // back to the old folder.
        EXPECT_TRUE(cache->storagePath().isEmpty());
        EXPECT_EQ(cache->pathToCachedResponseDataForRequest(*request("http://example.org/")),
                  QString());
    }
    writeFile(path("plain"), "x");
    try {
        cache->setStoragePath(path("plain"));
        ADD_FAILURE() << "no exception";
    } catch (const NamedException& exception) {
        // The reason quotes the refused path as it was given.
        EXPECT_EQ(exception.reason(),
                  QStringLiteral("Cannot create a directory for the cache at '%1', because a file "
                                 "already exists")
                      .arg(path("plain")));
    }
}

TEST_F(QNDownloadCacheTest, OnlyWholeAnswersTheServerAllowsAreKept)
{
    using Policy = QNCacheDelegate::CachePolicy;
    struct Case {
        const char* name;
        ServerScript answer;
        Configure configure;
        bool kept;
    };
    const auto withHeader = [](const char* name, const char* value) {
        return [=](QNHTTPRequest& request) { request.addRequestHeader(name, value); };
    };
    const ServerScript photo = ServerScript::respond(200, "photo");
    const auto saying = [](const char* name, const char* value) {
        return ServerScript::respond(200, "photo", {{name, value}});
    };
    // Directives are found anywhere in the list and in any letter case, as the "No-Cache after
    // max-age" case shows.
    const std::vector<Case> cases{
        {"a plain answer", photo, {}, true},
        {"no-store", saying("Cache-Control", "no-store"), {}, false},
        {"private, no-store", saying("Cache-Control", "private, no-store"), {}, false},
        {"No-Cache after max-age", saying("Cache-Control", "max-age=60, No-Cache"), {}, false},
        {"Pragma: no-cache", saying("Pragma", "no-cache"), {}, false},
        {"no-store, but not respected", saying("Cache-Control", "no-store"),
         [this](QNHTTPRequest&) { cache->setShouldRespectCacheControlHeaders(false); }, true},
        {"a 404", ServerScript::respond(404, "photo"), {}, false},
        {"a chunked answer", ServerScript::chunked(200, {"ph", "oto"}), {}, true},
        {"policy 1", photo,
         [](QNHTTPRequest& request) { request.setCachePolicy(Policy::IgnoreCachedDataPolicy); },
         false},
        {"a request with Authorization", photo, withHeader("Authorization", "Bearer a"), false},
        {"a request with a cookie", photo, withHeader("Cookie", "session=a"), false},
        {"a request with a user name", photo,
         [](QNHTTPRequest& request) { request.setUsername("ann"); }, false},
        {"a body the delegate took", photo,
         [](QNHTTPRequest& request) {
             // The delegate is static so it outlives this lambda while the request keeps pointing
             // at it. A delegate that takes the data leaves no whole body to keep.
             static RecordingDelegate taker;
             taker.takesData = true;
             request.setDelegate(&taker);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Respect is reset on every pass, because one case turns it off.
        cache->setShouldRespectCacheControlHeaders(true);
        ScriptedServer server;
        server.enqueue("/photo.jpg", c.answer);
        const auto fetched = QNHTTPRequest::requestWithURL(urlOf(server.url("/photo.jpg")), cache,
                                                           Policy::ReloadIfDifferentCachePolicy);
        fetched->setUseCookiePersistence(false);
        RecordingDelegate delegate;
        // The delegate is set before configure, so a case may replace it.
        fetched->setDelegate(&delegate);
        if (c.configure)
            c.configure(*fetched);
        fetched->startAsynchronous();
        ASSERT_TRUE(waitUntil([&] { return fetched->isFinished(); }));
        EXPECT_EQ(copyOf(server.url("/photo.jpg")), c.kept ? "photo" : "<none>");
        // A kept answer leaves exactly the headers file and the data file. Clearing after each
        // case gives the next case an empty store.
        EXPECT_EQ(filesIn(0).size(), c.kept ? 2 : 0);
        cache->clearCachedResponsesForStoragePolicy(0);
    }
}

TEST_F(QNDownloadCacheTest, StoredHeadersDescribeTheStoredBody)
{
    ScriptedServer server;
    const std::string photo(5000, 'p');
    server.enqueue("/gzip.jpg",
                   ServerScript::gzipped(200, photo, {{"X-Part", "one"}, {"X-Part", "two"}}));
    server.enqueue("/aged.jpg", ServerScript::respond(200, "photo",
                                                      {{"Expires", "Sun, 06 Nov 1994 08:49:37 GMT"},
                                                       {"Cache-Control", "public"}}));
    // This answer is gzip-encoded at 5000 bytes and repeats the X-Part header.
    fetch(server.url("/gzip.jpg"), QNCacheDelegate::ReloadIfDifferentCachePolicy);
    // setSecondsToCache(60) overrides the server's freshness: the stored headers lose Expires and
    // say max-age=60, even though the Expires date is long past.
    fetch(server.url("/aged.jpg"), QNCacheDelegate::ReloadIfDifferentCachePolicy,
          [](QNHTTPRequest& request) { request.setSecondsToCache(60); });

    EXPECT_EQ(copyOf(server.url("/gzip.jpg")), photo) << "kept decoded";
    const auto gzipHeaders = cache->cachedHeadersForRequest(*request(server.url("/gzip.jpg")));
    ASSERT_TRUE(gzipHeaders);
    // The body is stored decoded, so Content-Encoding is dropped and Content-Length gives the
    // decoded size, 5000.
    EXPECT_FALSE(gzipHeaders->contains("Content-Encoding"));
    EXPECT_EQ(gzipHeaders->value("Content-Length"), "5000");
    // A repeated header is kept as separate lines, in order.
    EXPECT_EQ(gzipHeaders->lines("X-Part"), QStringList({"one", "two"}));
    // The fetch date is the fixture clock's 12:00 UTC on 1 March 2026, written as an RFC 1123
    // date.
    EXPECT_EQ(gzipHeaders->value("X-QNHTTPRequest-Fetch-date"), "Sun, 01 Mar 2026 12:00:00 GMT");

    // The headers file is read straight from disk to check the form it is stored in.
    const QByteArray file = readFile(entryFile(0, server.url("/aged.jpg"), "cachedheaders"));
    const auto agedHeaders = CachedHeaders::decode(file);
    ASSERT_TRUE(agedHeaders) << file.toStdString();
    EXPECT_FALSE(agedHeaders->contains("Expires"));
    EXPECT_EQ(agedHeaders->value("Cache-Control"), "max-age=60");
}

TEST_F(QNDownloadCacheTest, CopiesExpireByMaxAgeAndExpires)
{
    // All offsets count from the fetch. now is reset to this time at the start of each case.
    const QDateTime fetched = now;
    const QString inHalfAMinute = RFC1123Date::format(fetched.addSecs(30));
    struct Case {
        const char* name;
        ServerScript::Headers headers;
        bool respect;
        std::vector<std::pair<int, bool>> currentAfter; // seconds after the fetch: current?
    };
    const std::vector<Case> cases{
        {"nothing said", {}, true, {{0, true}, {365 * 86400, true}}},
        {"max-age=60", {{"Cache-Control", "max-age=60"}}, true, {{60, true}, {61, false}}},
        {"max-age after other directives",
         {{"Cache-Control", "public, max-age=60"}},
         true,
         {{60, true}, {61, false}}},
        {"a date in half a minute",
         {{"Expires", inHalfAMinute.toStdString()}},
         true,
         {{30, true}, {31, false}}},
        {"Expires: 0", {{"Expires", "0"}}, true, {{0, false}}},
        {"Expires: 0, not respected", {{"Expires", "0"}}, false, {{0, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        now = fetched;
        cache->setShouldRespectCacheControlHeaders(c.respect);
        ScriptedServer server;
        server.enqueue("/photo.jpg", ServerScript::respond(200, "photo", c.headers));
        fetch(server.url("/photo.jpg"), QNCacheDelegate::ReloadIfDifferentCachePolicy);
        for (const auto& [seconds, current] : c.currentAfter) {
            // Only the clock moves. No new fetch happens between these checks.
            now = fetched.addSecs(seconds);
            EXPECT_EQ(cache->isCachedDataCurrentForRequest(*request(server.url("/photo.jpg"))),
                      current)
                << seconds << " s after";
        }
    }
}

TEST_F(QNDownloadCacheTest, DamagedEntriesAreMissesAndAreRemoved)
{
    const std::string url = "http://example.org/photo.jpg";
    const QString headersPath = entryFile(0, url, "cachedheaders");
    const QString bodyPath = entryFile(0, url, "cacheddata");
    // A sound copy in the permanent store, found once the session's is set aside.
    writeFile(entryFile(1, url, "cachedheaders"), R"({"Content-Length":"9"})");
    writeFile(entryFile(1, url, "cacheddata"), "permanent");
    struct Case {
        const char* name;
        std::optional<QByteArray> headers;
        std::optional<QByteArray> body; // empty optional: no file; "<folder>": a folder
        std::string found;
    };
    // A found value of "permanent" means the session entry was rejected and the lookup fell
    // through to the sound permanent copy.
    const std::vector<Case> cases{
        {"sound", R"({"Content-Length":"5","ETag":"\"a\""})", "hello", "hello"},
        {"sound, no length recorded", R"({"ETag":"\"a\""})", "hello", "hello"},
        {"garbage headers", "not json at all", "hello", "permanent"},
        {"a JSON array", R"(["Content-Length","5"])", "hello", "permanent"},
        {"a number for a value", R"({"Content-Length":5})", "hello", "permanent"},
        {"a line break in a value", R"({"X-Note":"a\r\nb"})", "hello", "permanent"},
        {"a truncated body", R"({"Content-Length":"10"})", "hello", "permanent"},
        {"a longer body", R"({"Content-Length":"3"})", "hello", "permanent"},
        {"body only", std::nullopt, "hello", "permanent"},
        {"headers only", R"({"Content-Length":"5"})", std::nullopt, "permanent"},
        {"a body that cannot be read", R"({"Content-Length":"5"})", "<folder>", "permanent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.headers)
            writeFile(headersPath, *c.headers);
        if (c.body == "<folder>")
            QDir().mkdir(bodyPath);
        else if (c.body)
            writeFile(bodyPath, *c.body);
        EXPECT_EQ(copyOf(url), c.found);
        // A rejected entry has both of its files deleted, while a sound one keeps both.
        const bool sound = c.found != "permanent";
        EXPECT_EQ(QFileInfo::exists(headersPath), sound);
        // When a folder stands in for the body, only the headers file's removal is checked.
        if (c.body != "<folder>") {
            EXPECT_EQ(QFileInfo::exists(bodyPath), sound);
        }
        // Both files are cleared between cases. rmdir handles the folder case, and fails
        // harmlessly otherwise.
        QFile::remove(headersPath);
        QFile::remove(bodyPath);
        QDir().rmdir(bodyPath);
    }
}

TEST_F(QNDownloadCacheTest, TheSessionStoreIsSearchedFirstAndClearedOnItsOwn)
{
    ScriptedServer server;
    // The server answers in this order, so the permanent copy holds the first body and the session
    // copy the second.
    server.enqueue("/photo.jpg", ServerScript::respond(200, "kept for good"));
    server.enqueue("/photo.jpg", ServerScript::respond(200, "this session"));
    const std::string url = server.url("/photo.jpg");
    const auto storedIn = [](int storagePolicy) {
        return [=](QNHTTPRequest& request) { request.setCacheStoragePolicy(storagePolicy); };
    };
    fetch(url, QNCacheDelegate::AskServerIfModifiedCachePolicy, storedIn(1));
    fetch(url, QNCacheDelegate::AskServerIfModifiedCachePolicy, storedIn(0));
    // The session store is searched first, so its copy wins over the permanent one.
    EXPECT_EQ(copyOf(url), "this session");
    EXPECT_EQ(cache->pathToCachedResponseDataForRequest(*request(url)),
              entryFile(0, url, "cacheddata"));

    // Clearing takes the entries and what an interrupted write left, nothing else.
    const QString key = QNDownloadCache::keyForRequest(*request(url));
    // A name made of the key, ".cacheddata" and a suffix looks like an interrupted write and is
    // removed. notes.txt does not match an entry name, so it is kept.
    writeFile(store(0) + '/' + key + ".cacheddata.a1B2c3", "half");
    writeFile(store(0) + "/notes.txt", "mine");
    cache->clearCachedResponsesForStoragePolicy(QNDownloadCache::SessionStoragePolicy);
    EXPECT_EQ(filesIn(0), QStringList{"notes.txt"});
    // With the session store cleared, the same lookup falls through to the permanent copy.
    EXPECT_EQ(copyOf(url), "kept for good");

    // Removing by request also deletes the permanent entry, leaving that store empty.
    cache->removeCachedDataForRequest(*request(url));
    EXPECT_EQ(copyOf(url), "<none>");
    EXPECT_TRUE(filesIn(1).isEmpty());

    // Taking a root empties its session store and keeps the permanent one.
    server.enqueue("/photo.jpg", ServerScript::respond(200, "for good"));
    server.enqueue("/other.jpg", ServerScript::respond(200, "for now"));
    fetch(url, QNCacheDelegate::AskServerIfModifiedCachePolicy, storedIn(1));
    fetch(server.url("/other.jpg"), QNCacheDelegate::AskServerIfModifiedCachePolicy, storedIn(0));
    // This is the same root as before. Taking it again still clears the session store.
    cache->setStoragePath(root());
    EXPECT_EQ(copyOf(url), "for good");
    EXPECT_EQ(copyOf(server.url("/other.jpg")), "<none>");
}

TEST_F(QNDownloadCacheTest, ClearingRaisesWhatItCannotDo)
{
    const QString key = QNDownloadCache::keyForRequest(*request("http://example.org/"));
    // A folder carrying an entry's data name cannot be removed as a file, so clearing the
    // permanent store fails.
    QDir().mkdir(store(1) + '/' + key + ".cacheddata");
    try {
        cache->clearCachedResponsesForStoragePolicy(QNDownloadCache::PermanentStoragePolicy);
        ADD_FAILURE() << "no exception";
    } catch (const NamedException& exception) {
        EXPECT_EQ(exception.name(), "FailedToRemoveCacheFile");
        // The reason names the store being cleared, not the entry that failed.
        EXPECT_EQ(exception.reason(),
                  QStringLiteral("Failed to remove cached data at path '%1'").arg(store(1)));
    }
    // Policy 2 names no store, so clearing it does nothing and does not throw.
    EXPECT_NO_THROW(cache->clearCachedResponsesForStoragePolicy(2)) << "only 0 and 1 name a store";
    EXPECT_TRUE(cache->accessLock()->try_lock()) << "the lock is released before the exception";
    cache->accessLock()->unlock();
}

TEST_F(QNDownloadCacheTest, AStoreThatCannotBeListedCannotBeCleared)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "an unreadable folder can be listed by root";
    // Mode 0 makes the permanent store unlistable, so clearing it cannot find its entries.
    ASSERT_EQ(::chmod(QFile::encodeName(store(1)).constData(), 0), 0);
    try {
        cache->clearCachedResponsesForStoragePolicy(QNDownloadCache::PermanentStoragePolicy);
        ADD_FAILURE() << "no exception";
    } catch (const NamedException& exception) {
        EXPECT_EQ(exception.name(), "FailedToTraverseCacheDirectory");
    }
    ::chmod(QFile::encodeName(store(1)).constData(), 0700);
}

TEST_F(QNDownloadCacheTest, TheSharedCacheIsAPrivateFolderInTheUsersCacheFolder)
{
    const QString expected = Folders::caches() + "/QNHTTPRequestCache";
    ASSERT_TRUE(QDir().mkpath(Folders::caches()));
    // A link to a path that does not exist, put where the shared cache's folder goes.
    ASSERT_TRUE(QFile::link(path("planted"), expected));
    EXPECT_THROW(QNDownloadCache::sharedCache(), NamedException)
        << "a link planted in advance is refused";
    // Once the link is gone, the next call can create the folder.
    QFile::remove(expected);

    const auto shared = QNDownloadCache::sharedCache();
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->storagePath(), expected);
    // Later calls return the same instance.
    EXPECT_EQ(QNDownloadCache::sharedCache(), shared);
    // The folder is private: neither group nor others can read it.
    EXPECT_EQ(QFileInfo(expected).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}

TEST_F(QNDownloadCacheTest, RequestsUseTheCopyAsTheirPolicySays)
{
    using Policy = QNCacheDelegate::CachePolicy;
    struct Case {
        const char* name;
        int policy;
        Configure configure;
        std::optional<ServerScript> second; // nothing: the server is gone
        int laterSeconds;
        std::string expected;
        bool usedCopy;
        std::size_t requests; // that reached the server in all
        std::string keptAfter;
    };
    const ServerScript::Headers validators{{"ETag", "\"v1\""},
                                           {"Last-Modified", "Sun, 01 Mar 2026 11:00:00 GMT"}};
    const ServerScript::Headers changed{{"ETag", "\"v2\""},
                                        {"Last-Modified", "Sun, 01 Mar 2026 11:30:00 GMT"}};
    const Configure withAuthorization = [](QNHTTPRequest& request) {
        request.addRequestHeader("Authorization", "Bearer b");
    };
    const std::vector<Case> cases{
        {"2, not modified",
         Policy::ReloadIfDifferentCachePolicy,
         {},
         ServerScript::respond(304),
         0,
         "first",
         true,
         2,
         "first"},
        {"2, not modified long after max-age",
         Policy::ReloadIfDifferentCachePolicy,
         {},
         ServerScript::respond(304),
         3600,
         "first",
         true,
         2,
         "first"},
        {"2, the same validators",
         Policy::ReloadIfDifferentCachePolicy,
         {},
         ServerScript::respond(200, "first", validators),
         0,
         "first",
         true,
         2,
         "first"},
        {"2, changed",
         Policy::ReloadIfDifferentCachePolicy,
         {},
         ServerScript::respond(200, "second", changed),
         0,
         "second",
         false,
         2,
         "second"},
        {"3, no request",
         Policy::OnlyLoadIfNotCachedCachePolicy,
         {},
         ServerScript::respond(200, "second"),
         0,
         "first",
         true,
         1,
         "first"},
        {"4, the server gone",
         Policy::AskServerIfModifiedCachePolicy,
         {},
         std::nullopt,
         0,
         "first",
         true,
         1,
         "first"},
        {"3 with Authorization", Policy::OnlyLoadIfNotCachedCachePolicy, withAuthorization,
         ServerScript::respond(200, "second"), 0, "second", false, 2, "first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        now = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
        ScriptedServer server;
        ServerScript::Headers firstHeaders = validators;
        // The first answer carries validators and max-age=60, so 3600 s later the copy is stale,
        // yet a 304 still serves it.
        firstHeaders.emplace_back("Cache-Control", "max-age=60");
        server.enqueue("/photo.jpg", ServerScript::respond(200, "first", firstHeaders));
        const std::string url = server.url("/photo.jpg");
        // The first fetch always stores "first" under ReloadIfDifferent before the policy under
        // test runs.
        fetch(url, Policy::ReloadIfDifferentCachePolicy);
        ASSERT_EQ(copyOf(url), "first");
        if (c.second)
            server.enqueue("/photo.jpg", *c.second);
        else
            server.stop();
        now = now.addSecs(c.laterSeconds);

        const auto second = fetch(url, c.policy, c.configure);
        EXPECT_EQ(second->responseData().toStdString(), c.expected);
        // The status is 200 even when the server answered 304 and the copy was served.
        EXPECT_EQ(second->responseStatusCode(), 200);
        EXPECT_EQ(second->didUseCachedResponse(), c.usedCopy);
        EXPECT_EQ(copyOf(url), c.keptAfter);
        // A stopped server has no request log to check.
        if (!c.second)
            continue;
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), c.requests);
        // Only ReloadIfDifferent cases are checked for the conditional header, which must carry
        // the stored ETag.
        if (c.policy == Policy::ReloadIfDifferentCachePolicy) {
            EXPECT_EQ(requests.back().header("If-None-Match"), "\"v1\"")
                << "the stored ETag, whatever its spelling";
        }
    }
}

} // namespace
