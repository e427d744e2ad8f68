// The Facebook panel's upload against the Graph fake, which reads the multipart form back with a
// MIME parser: where the photo goes for each album choice, the caption and a JPEG of the chosen
// size, the progress, what counts as a success, a cancel at each stage, what stops an upload
// before it starts, the user-name request beside it, and the wall posts of operations 1 and 2.
#include "FacebookPanelTest.h"

#include "kit/QKTextView.h"
#include "platform/foundation/Localisation.h"
#include "platform/foundation/UserDefaults.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <map>

namespace {

using testsupport::FacebookGraphFake;
using testsupport::ServerScript;
using namespace std::chrono_literals;

// Defaults key of the chosen album row; TearDown removes it so no test sees another's choice.
const QString kSelectedCellKey = TLFacebookViewController::kAlbumsPopoverSelectedCellKey;

// A solid-colour picture of the given size; the colour only gives the JPEG some content.
Picture photo(int width, int height)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(QColor(200, 120, 40));
    return Picture::fromQImage(image);
}

class TLFacebookViewControllerUploadTest : public FacebookPanelTest {
protected:
    void SetUp() override
    {
        FacebookPanelTest::SetUp();
        fake.setAlbums({{"101", "Holidays", true}, {"102", "Travels", true}});
        // The pane asks for 32×24 from the 64×48 picture, and the JPEG that the fake receives must
        // have that size.
        pane.image = SharingImage(photo(64, 48), QSize(32, 24));
    }

    void TearDown() override
    {
        UserDefaults::standard().removeObject(kSelectedCellKey);
        FacebookPanelTest::TearDown();
    }

    // Presses Upload and waits for the panel's finish notice.
    bool upload(TLFacebookViewController& panel)
    {
        const int finishes = pane.count("finish");
        panel.performOperation();
        return waitUntil([&] { return pane.count("finish") > finishes; });
    }
};

TEST_F(TLFacebookViewControllerUploadTest, SendsTheCaptionAndAJPEGOfTheChosenSizeToTheChosenAlbum)
{
    struct Case {
        std::optional<qint64> row;
        std::string path;
    };
    // No stored row and row 0 (the default album) both go to /me/photos. Rows 1 and 2 go to the
    // two listed albums by their ids. Row 99 lies beyond the list and falls back to /me/photos.
    const Case cases[] = {
        {std::nullopt, "/me/photos"}, {0, "/me/photos"},  {1, "/101/photos"},
        {2, "/102/photos"},           {99, "/me/photos"},
    };
    auto panel = signedInPanel();
    // Non-ASCII letters, an ampersand and quotes test that the caption survives the multipart form
    // unchanged.
    const QString caption = QString::fromUtf8("Sunset über Åre & \"friends\"");
    panel->customMessageTextField()->setString(caption);
    for (const Case& c : cases) {
        // A row with no stored choice is traced as -1.
        SCOPED_TRACE(c.path + " row " + std::to_string(c.row.value_or(-1)));
        if (c.row)
            UserDefaults::standard().setInteger(kSelectedCellKey, *c.row);
        else
            UserDefaults::standard().removeObject(kSelectedCellKey);
        pane.calls.clear();
        pane.percents.clear();
        // The fake keeps every photo it has received, so the count before each row is what gets
        // compared.
        const std::size_t photos = fake.photos().size();
        ASSERT_TRUE(upload(*panel));
        ASSERT_EQ(fake.photos().size(), photos + 1);
        const FacebookGraphFake::Photo sent = fake.photos().back();
        EXPECT_EQ(sent.path, c.path);
        EXPECT_EQ(QString::fromStdString(sent.caption), caption);
        EXPECT_EQ(sent.mediaType, "image/jpeg");
        // The bytes of the media part must decode as a JPEG.
        const QImage jpeg = QImage::fromData(QByteArray::fromStdString(sent.media), "JPEG");
        EXPECT_EQ(jpeg.size(), QSize(32, 24));
        EXPECT_EQ(pane.calls, (std::vector<std::string>{"start", "finish"}));
        ASSERT_FALSE(pane.percents.empty());
        // Every progress value lies between 1 and 100, and the values never go down.
        for (const unsigned percent : pane.percents) {
            EXPECT_GE(percent, 1u);
            EXPECT_LE(percent, 100u);
        }
        EXPECT_TRUE(std::is_sorted(pane.percents.begin(), pane.percents.end()));
        EXPECT_EQ(alertTexts().last(), tr_key("Image was successfully posted"));
    }
}

TEST_F(TLFacebookViewControllerUploadTest, OnlyAnAnswerWithAnIdIsASuccess)
{
    const ServerScript::Headers json{{"Content-Type", "application/json"}};
    struct Case {
        const char* name;
        ServerScript answer;
    };
    // An error in the status or in the body, a body without an id, an HTML page and an answer cut
    // after its headers all count as failures.
    const Case cases[] = {
        {"server error", ServerScript::respond(500, R"({"error":{"message":"down"}})", json)},
        {"refusal",
         ServerScript::respond(400, R"({"error":{"message":"(#200) Permissions error"}})", json)},
        {"error in a 200", ServerScript::respond(200, R"({"error":{"message":"odd"}})", json)},
        {"no id", ServerScript::respond(200, "{}", json)},
        {"a page", ServerScript::respond(200, "<html><body>Sorry</body></html>",
                                         {{"Content-Type", "text/html"}})},
        {"cut short", ServerScript::respond(200, R"({"id":"1"})", json).cutAfterHeaders()},
    };
    auto panel = signedInPanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the next /me/photos request gets this answer.
        fake.server().enqueue("/me/photos", c.answer);
        const int alerts = int(mainWindow.alerts().size());
        pane.calls.clear();
        ASSERT_TRUE(upload(*panel));
        ASSERT_TRUE(waitForAlerts(alerts + 1));
        EXPECT_EQ(alertTexts().last(), tr_key("kStringFacebookImageUploadFailed"));
        // A failed upload still sends exactly one start notice and one finish notice.
        EXPECT_EQ(pane.calls, (std::vector<std::string>{"start", "finish"}));
    }
}

// A cancel from the progress pane ends the upload with its finish notice and nothing else, while
// the JPEG is still being written as well as once the request is on its way.
TEST_F(TLFacebookViewControllerUploadTest, ACancelEndsTheUploadSilently)
{
    auto panel = signedInPanel();
    // The upload request gets no answer for 20 seconds, so it is still running when it is
    // cancelled.
    fake.server().enqueue("/me/photos", ServerScript::silence(20s));
    const std::size_t requests = fake.requests().size();

    panel->performOperation();
    panel->cancelRequest(); // the JPEG is being written on a worker thread
    // The cancel sends its finish notice at once, before the JPEG is done.
    EXPECT_EQ(pane.calls.back(), "finish");

    panel->performOperation();
    // Waits until the second upload's request has reached the fake.
    ASSERT_TRUE(waitUntil([&] { return fake.requests().size() > requests; }));
    // The first upload's finish is the only one so far, because the second upload is still
    // running.
    EXPECT_EQ(pane.count("finish"), 1);
    panel->cancelRequest();
    EXPECT_EQ(pane.count("finish"), 2);
    EXPECT_EQ(pane.count("start"), 2);

    // Lets any late answer or alert from the cancelled uploads run before checking that there were
    // none.
    QCoreApplication::processEvents();
    EXPECT_TRUE(mainWindow.alerts().isEmpty());
    EXPECT_TRUE(fake.photos().empty());
    // The second upload's request ends the list, and no photo was recorded.
    EXPECT_EQ(requestLines().back(), "POST /me/photos") << "only the second upload was sent";
}

// Each ends with its message; those that stop before the upload give Upload back through the
// change notice, a JPEG that cannot be written ends the started upload.
TEST_F(TLFacebookViewControllerUploadTest, AnUploadThatCannotBeMadeSaysWhy)
{
    struct Case {
        const char* name;
        bool signedIn;
        SharingImage image;
        bool knownMessage;
        QString message;
        std::vector<std::string> notices;
    };
    // "Signed out" and "no picture" stop before the start notice. The 70000-pixel-wide picture
    // starts and then fails while the JPEG is written; its message is only checked to be
    // non-empty.
    const Case cases[] = {
        {"signed out",
         false,
         SharingImage(photo(8, 8)),
         true,
         "kStringTwitterInvalidUserInput",
         {"changed"}},
        {"no picture",
         true,
         SharingImage(),
         true,
         "This image is already uploaded to Facebook",
         {"changed"}},
        {"too wide for a JPEG",
         true,
         SharingImage(photo(70000, 1)),
         false,
         {},
         {"start", "finish"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh panel for each row; signed-in ones are logged out at the end so that the next
        // row starts clean.
        auto panel = c.signedIn ? signedInPanel() : makePanel();
        pane.image = c.image;
        pane.calls.clear();
        const int alerts = int(mainWindow.alerts().size());
        panel->performOperation();
        ASSERT_TRUE(waitForAlerts(alerts + 1));
        if (c.knownMessage)
            EXPECT_EQ(alertTexts().last(), tr_key(c.message));
        else
            EXPECT_FALSE(alertTexts().last().isEmpty());
        EXPECT_EQ(pane.calls, c.notices);
        EXPECT_TRUE(fake.photos().empty());
        if (c.signedIn)
            panel->logOut();
    }
}

TEST_F(TLFacebookViewControllerUploadTest, TheUserNameRequestNeverHoldsUpAnUpload)
{
    struct Case {
        const char* name;
        ServerScript nameAnswer;
        bool answered;
    };
    // The name request either fails or stays unanswered for 20 seconds.
    const Case cases[] = {
        {"failed", ServerScript::respond(500, R"({"error":{}})"), true},
        {"still running", ServerScript::silence(20s), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto panel = makePanel();
        panel->run();
        fake.server().enqueue("/me", c.nameAnswer);
        const std::size_t before = fake.requests().size();
        signInView->answer(tokenRedirect(FacebookGraphFake::accessToken));
        // Both the name request and the album request have been made, and the list holds four
        // rows: the default album, the two albums and the create row.
        ASSERT_TRUE(waitUntil([&] {
            return fake.requests().size() >= before + 2 && panel->possibleAlbums().size() == 4;
        }));
        // After a failed name request, the operation goes back to kUploadPhoto; while the request
        // is still running, it stays at kUserNameRequest.
        if (c.answered)
            ASSERT_TRUE(waitUntil(
                [&] { return panel->operation() == TLFacebookViewController::kUploadPhoto; }));
        else
            EXPECT_EQ(panel->operation(), TLFacebookViewController::kUserNameRequest);
        // In both cases no name is shown.
        EXPECT_TRUE(panel->userNameLabel()->text().isEmpty());

        const std::size_t photos = fake.photos().size();
        // The upload still goes through either way.
        ASSERT_TRUE(upload(*panel));
        EXPECT_EQ(fake.photos().size(), photos + 1);
        panel->logOut();
    }
}

TEST_F(TLFacebookViewControllerUploadTest, OperationsOneAndTwoPostToTheWall)
{
    const std::string good = FacebookGraphFake::accessToken;
    struct Case {
        int operation;
        std::vector<std::string> requests;
        std::map<std::string, std::string> fields;
        QStringList alerts;
    };
    // Operation 1 posts a preset message with a link and a name. Operation 2 posts a message with
    // a picture and an actions JSON, then a like, and shows no alert.
    const Case cases[] = {
        {TLFacebookViewController::kPostPresetCode,
         {"POST /me/feed"},
         {{"message", "Code: QV-42"}, {"link", "https://quorvel.example/"}, {"name", "Quorvel"}},
         {tr_key("kStringFacebookPresetPostedOk")}},
        {TLFacebookViewController::kPostLikeMessage,
         {"POST /me/feed", "POST /4_7001/likes"},
         {{"message", "I like it & more"},
          {"link", "https://quorvel.example/like"},
          {"name", "Quorvel"},
          {"picture", "https://quorvel.example/i.png"},
          {"actions", R"({"name":"Get it","link":"https://quorvel.example/"})"}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        storeToken(good);
        auto panel = makePanel(c.operation);
        // For these operations the message field and the album box are hidden even before run().
        EXPECT_TRUE(panel->customMessageTextField()->isHidden());
        EXPECT_TRUE(panel->albumComboBox()->isHidden());
        panel->run();
        // Only the signed-in view is waited for, not the user name.
        ASSERT_TRUE(waitUntil([&] { return !panel->secondView()->isHidden(); }));
        const std::size_t before = fake.requests().size();
        const std::size_t posts = fake.posts().size();
        const qsizetype alerts = alertTexts().size();
        panel->performOperation();
        // Waits until the fake has recorded one post for each expected request.
        ASSERT_TRUE(waitUntil([&] { return fake.posts().size() == posts + c.requests.size(); }));
        ASSERT_TRUE(waitForAlerts(int(alerts + c.alerts.size())));
        std::vector<std::string> lines = requestLinesSince(before);
        // The album listing made at sign-in is dropped, so only the wall requests are compared.
        std::erase(lines, "GET /me/albums");
        EXPECT_EQ(lines, c.requests);
        // The fields of this row's first post must match exactly, with nothing extra.
        EXPECT_EQ(fake.posts()[posts].fields, c.fields);
        EXPECT_EQ(alertTexts().mid(alerts), c.alerts);
        if (c.operation == TLFacebookViewController::kPostLikeMessage) {
            // After its post, operation 2 moves on to kLikePost.
            EXPECT_TRUE(waitUntil(
                [&] { return panel->operation() == TLFacebookViewController::kLikePost; }));
        }
    }
}

} // namespace
