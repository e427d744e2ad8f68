// The album handler against the Graph fake: a listing as the service sent it; a new album made
// from a URL-encoded form and reported once, with the refreshed list; every failure reported once,
// leaving the earlier listing in place.
#include "FacebookGraphTest.h"

#include "sharing/facebook/TLFacebookAlbumHandler.h"
#include "support/QtPrinters.h"

#include <optional>

namespace {

using testsupport::FacebookGraphFake;
using testsupport::ServerScript;

// Fixture in which every test starts with two albums on the fake, the second one refusing uploads.
class TLFacebookAlbumHandlerTest : public FacebookGraphTest {
protected:
    void SetUp() override
    {
        FacebookGraphTest::SetUp();
        // The third field reaches the listing as can_upload, as the listing test reads back.
        fake.setAlbums({{"101", "Holidays", true}, {"102", "Profile Pictures", false}});
    }

    // Returns a handler whose first listing has already been reported. It uses EXPECT_TRUE rather
    // than ASSERT_TRUE because gtest's ASSERT macros only work in functions that return void.
    std::unique_ptr<TLFacebookAlbumHandler>
    listedHandler(const std::string& token = FacebookGraphFake::accessToken)
    {
        auto handler = std::make_unique<TLFacebookAlbumHandler>(QString::fromStdString(token));
        handler->setDelegate(&recorder);
        handler->startCollectAlbumsInfos();
        EXPECT_TRUE(waitForReports(1));
        return handler;
    }
};

const ServerScript::Headers jsonType{{"Content-Type", "application/json"}};

TEST_F(TLFacebookAlbumHandlerTest, ListsTheAlbumsAsSent)
{
    const auto handler = listedHandler();
    EXPECT_EQ(recorder.reports, std::vector<std::string>{"albums"});
    EXPECT_EQ(recorder.albumNames, QStringList({"Holidays", "Profile Pictures"}));
    // The flag comes through as sent: an album that refuses uploads is not dropped from the
    // listing.
    EXPECT_EQ(handler->albumsInfos()[1][QStringLiteral("can_upload")], json::Value(false));
    EXPECT_TRUE(handler->createdAlbumID().isEmpty());
    EXPECT_EQ(requestLines(), std::vector<std::string>{"GET /me/albums"});
}

TEST_F(TLFacebookAlbumHandlerTest, CreatedAlbumIsReportedOnceWithTheRefreshedList)
{
    // The ampersand, equals sign, plus, question mark and non-ASCII letter would split or change a
    // URL-encoded form if they were sent unencoded, so the name the fake stores must match
    // exactly.
    const QString name = QString::fromUtf8("Summer & Sea = 2 + ü?");
    TLFacebookAlbumHandler handler(QString::fromStdString(FacebookGraphFake::accessToken));
    handler.setDelegate(&recorder);
    handler.createNewAlbumWithName(name);
    ASSERT_TRUE(waitForReports(1));
    EXPECT_EQ(recorder.reports, std::vector<std::string>{"albums"});
    // Two requests had been seen when the report came, so the report follows the refreshed listing
    // and not the POST.
    EXPECT_EQ(recorder.requestsSeen, std::vector<std::size_t>{2});
    EXPECT_EQ(requestLines(), (std::vector<std::string>{"POST /me/albums", "GET /me/albums"}));
    // rfind at position 0 checks that the header starts with the form type, which still allows a
    // charset parameter after it.
    EXPECT_EQ(
        fake.requests()[0].header("Content-Type").rfind("application/x-www-form-urlencoded", 0),
        0u);
    ASSERT_EQ(fake.albums().size(), 3u);
    EXPECT_EQ(QString::fromStdString(fake.albums()[2].name), name);
    EXPECT_EQ(recorder.createdAlbumID, QString::fromStdString(fake.albums()[2].id));
    EXPECT_EQ(recorder.albumNames, QStringList({"Holidays", "Profile Pictures", name}));
}

TEST_F(TLFacebookAlbumHandlerTest, FailuresAreReportedOnceAndKeepTheEarlierListing)
{
    enum class Action { List, Create };
    struct Case {
        const char* name;
        Action action;
        // Scripted answers, queued in order for their paths; an empty list lets the fake answer by
        // itself.
        std::vector<std::pair<std::string, ServerScript>> answers;
        std::vector<std::string> requests;
        QString createdAlbumID;
    };
    // "creation refused" sends an empty name and lets the fake answer. An id holding a path counts
    // as a failure, and no listing follows it. In "listing after creation fails" the id "555" is
    // kept even though the refreshed list could not be read.
    const Case cases[] = {
        {"creation refused", Action::Create, {}, {"POST /me/albums"}, {}},
        {"creation without id",
         Action::Create,
         {{"/me/albums", ServerScript::respond(200, "{}", jsonType)}},
         {"POST /me/albums"},
         {}},
        {"creation with a path for an id",
         Action::Create,
         {{"/me/albums", ServerScript::respond(200, R"({"id":"1/../me/feed"})", jsonType)}},
         {"POST /me/albums"},
         {}},
        {"listing after creation fails",
         Action::Create,
         {{"/me/albums", ServerScript::respond(200, R"({"id":"555"})", jsonType)},
          {"/me/albums", ServerScript::respond(500, "<html>oops</html>")}},
         {"POST /me/albums", "GET /me/albums"},
         "555"},
        {"listing is a page",
         Action::List,
         {{"/me/albums", ServerScript::respond(200, "<html>Log in</html>")}},
         {"GET /me/albums"},
         {}},
        {"listing refused",
         Action::List,
         {{"/me/albums", ServerScript::respond(400, R"({"error":{"code":190}})", jsonType)}},
         {"GET /me/albums"},
         {}},
        {"answer cut after its head",
         Action::List,
         {{"/me/albums", ServerScript::respond(200, R"({"data":[]})", jsonType).cutAfterHeaders()}},
         {"GET /me/albums"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before listedHandler, so each row expects exactly the "albums" of its setup
        // listing followed by one "failed".
        recorder.reports.clear();
        const auto handler = listedHandler();
        // Taken after the setup listing, so only the requests made by the action are compared.
        const std::size_t before = fake.requests().size();
        for (const auto& [path, answer] : c.answers)
            fake.server().enqueue(path, answer);
        if (c.action == Action::Create)
            handler->createNewAlbumWithName(c.answers.empty() ? QString() : QStringLiteral("New"));
        else
            handler->startCollectAlbumsInfos();
        ASSERT_TRUE(waitForReports(2));
        EXPECT_EQ(recorder.reports, (std::vector<std::string>{"albums", "failed"}));
        const std::vector<std::string> lines = requestLines();
        EXPECT_EQ(std::vector<std::string>(lines.begin() + std::ptrdiff_t(before), lines.end()),
                  c.requests);
        // The two albums of the setup listing survive every failure.
        EXPECT_EQ(handler->albumsInfos().size(), 2u);
        EXPECT_EQ(handler->createdAlbumID(), c.createdAlbumID);
    }
}

} // namespace
