// The Facebook panel's albums against the Graph fake: which albums are offered, the stored choice
// and what the album controls show for it, the list popover, a new album created before the
// upload goes into it, and the names and failures that stop a creation.
#include "FacebookPanelTest.h"

#include "kit/TLPopoverView.h"
#include "platform/foundation/Localisation.h"
#include "platform/foundation/UserDefaults.h"
#include "sharing/facebook/TLFacebookAlbumHandler.h"
#include "support/QtPrinters.h"

namespace {

using testsupport::FacebookGraphFake;
using testsupport::ServerScript;

// Defaults key holding the chosen row of the album list; every test that stores it relies on
// TearDown to remove it.
const QString kSelectedCellKey = TLFacebookViewController::kAlbumsPopoverSelectedCellKey;

class TLFacebookViewControllerAlbumsTest : public FacebookPanelTest {
protected:
    void SetUp() override
    {
        FacebookPanelTest::SetUp();
        // The last album carries the localised text of the create row, so the list shows two rows
        // with that title.
        fake.setAlbums({
            {"101", "Holidays", true},
            {"102", "Profile Pictures", false},
            {"103", "Quorvel Photos", true},
            {"104", "Retouched Photos", true},
            {"105", "Retouched Photos 2", true},
            {"106", tr_key("Create New Album").toStdString(), true},
        });
        // A picture for the pane, so that Upload has something to send.
        QImage image(64, 48, QImage::Format_RGBA8888);
        image.fill(Qt::darkGreen);
        pane.image = SharingImage(Picture::fromQImage(image));
    }

    void TearDown() override
    {
        // UserDefaults::standard() is shared by all tests, so without this a stored row would
        // carry over into the next test.
        UserDefaults::standard().removeObject(kSelectedCellKey);
        FacebookPanelTest::TearDown();
    }

    static void choose(qint64 row) { UserDefaults::standard().setInteger(kSelectedCellKey, row); }
};

TEST_F(TLFacebookViewControllerAlbumsTest, OffersTheAlbumsThatTakeUploadsAndAFreeNameForANewOne)
{
    auto panel = signedInPanel();
    const QString create = tr_key("Create New Album");
    // Expected rows: "Quorvel Photos" comes first even though the fake lists it third, and
    // "Profile Pictures" is left out because it refuses uploads. The user's album named like the
    // create row follows the others, and the create row itself comes last.
    const QStringList rows{"Quorvel Photos",     "Holidays", "Retouched Photos",
                           "Retouched Photos 2", create,     create};
    EXPECT_EQ(panel->possibleAlbums(), rows);

    struct Case {
        int row;
        bool namesANewAlbum;
    };
    // Row 4 is the user's album named like the last row, which is the only one that creates.
    const Case cases[] = {{1, false}, {5, true}, {4, false}, {2, false}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        panel->buttonAlbumClick();
        ASSERT_NE(panel->albumPopoverView(), nullptr);
        // "typed" is set before each selection. The expected text afterwards shows that it is
        // replaced by "Retouched Photos 3", the first name in that series not already listed,
        // whatever row is chosen.
        panel->customAlbumNameTextField()->setString("typed");
        panel->tlPopoverViewDidSelectCellAtIndex(panel->albumPopoverView(), c.row);
        EXPECT_EQ(panel->albumComboBox()->title(), rows[c.row]);
        // The name field is shown and editable only for the create row.
        EXPECT_EQ(!panel->customAlbumNameTextField()->isHidden(), c.namesANewAlbum);
        EXPECT_EQ(panel->customAlbumNameTextField()->isReadOnly(), !c.namesANewAlbum);
        EXPECT_EQ(panel->customAlbumNameTextField()->text(), "Retouched Photos 3");
        // A second click on the same button closes the list.
        panel->buttonAlbumClick();
        EXPECT_EQ(panel->albumPopoverView(), nullptr);
        EXPECT_FALSE(panel->isAlbumPopUpActive());
    }
}

TEST_F(TLFacebookViewControllerAlbumsTest, TheListOpensBelowItsButtonAndKeepsTheChoice)
{
    auto panel = signedInPanel();
    panel->buttonAlbumClick();
    TLPopoverView* list = panel->albumPopoverView();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(panel->isAlbumPopUpActive());
    // The list is added to the window's content view, not to the panel, and takes the combo box's
    // width.
    EXPECT_EQ(list->parentWidget(), mainWindow.contentView());
    EXPECT_EQ(list->numberOfRows(), 6);
    EXPECT_EQ(panel->tlPopoverViewTableViewWidth(), panel->albumComboBox()->width());
    // With no stored choice, the first row is selected.
    EXPECT_EQ(panel->tlPopoverViewSelectedCellIndex(), 0);

    panel->tlPopoverViewDidSelectCellAtIndex(list, 2);
    EXPECT_EQ(UserDefaults::standard().integer(kSelectedCellKey), 2);
    EXPECT_EQ(panel->albumComboBox()->title(), "Retouched Photos");
    // Row 9 lies beyond the six rows, so the stored choice stays at 2.
    panel->tlPopoverViewDidSelectCellAtIndex(list, 9);
    EXPECT_EQ(UserDefaults::standard().integer(kSelectedCellKey), 2) << "a row beyond the list";
    panel->tlPopoverViewWantsRelease(list, true);
    EXPECT_EQ(panel->albumPopoverView(), nullptr);
    EXPECT_FALSE(panel->isAlbumPopUpActive());

    // A stored row beyond the list is shown as row 0 when the list opens.
    choose(9);
    panel->buttonAlbumClick();
    EXPECT_EQ(panel->tlPopoverViewSelectedCellIndex(), 0) << "a stored row beyond the list";
}

TEST_F(TLFacebookViewControllerAlbumsTest, ANewAlbumIsCreatedAndThePhotoGoesIntoIt)
{
    auto panel = signedInPanel();
    // Row 5 is the create row, so Upload first creates the album named in the field.
    choose(5);
    const QString name = QString::fromUtf8("Beach & Sea = 2 + ü");
    panel->customAlbumNameTextField()->setString(name);
    const std::size_t before = fake.requests().size();

    panel->performOperation();

    ASSERT_TRUE(waitForAlerts(1));
    EXPECT_EQ(alertTexts(), QStringList{tr_key("Image was successfully posted")});
    std::vector<std::string> lines = requestLinesSince(before);
    // The album is created, the list is read again, and then the photo is uploaded into the new
    // album's photos path.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"POST /me/albums", "GET /me/albums", "POST /9000/photos"}));
    ASSERT_EQ(fake.albums().back().name, name.toStdString());
    ASSERT_EQ(fake.photos().size(), 1u);
    EXPECT_EQ(fake.photos()[0].path, "/9000/photos");
    // The new album takes row 5 ahead of the create row, so the stored row 5 now names it.
    EXPECT_EQ(panel->possibleAlbums()[5], name);
    EXPECT_EQ(UserDefaults::standard().integer(kSelectedCellKey), 5) << "the new album is chosen";
    EXPECT_EQ(panel->albumComboBox()->title(), name);
    // Creation and upload run as one operation, with a single start notice and a single finish
    // notice.
    EXPECT_EQ(pane.count("start"), 1);
    EXPECT_EQ(pane.count("finish"), 1);
}

// Each ends with its message and the change notice that gives Upload back; none starts an upload.
TEST_F(TLFacebookViewControllerAlbumsTest, ACreationThatCannotGoOnSaysWhy)
{
    struct Case {
        const char* name;
        QString albumName;
        std::optional<ServerScript> answer;
        QString message;
        std::vector<std::string> requests;
    };
    // Empty and blank names, and the names of listed albums including the default one, are refused
    // before any request. A refused creation stops after the POST. A creation whose album is
    // missing from the refreshed list stops after the listing.
    const Case cases[] = {
        {"empty", "", std::nullopt, "kStringFacebookEmptyAlbumNameError", {}},
        {"blanks", "   ", std::nullopt, "kStringFacebookEmptyAlbumNameError", {}},
        {"listed", "Holidays", std::nullopt, "kStringFacebookExistingAlbumNameError", {}},
        {"the default album's",
         "Quorvel Photos",
         std::nullopt,
         "kStringFacebookExistingAlbumNameError",
         {}},
        {"refused",
         "New",
         ServerScript::respond(500, R"({"error":{"message":"down"}})"),
         "kStringFacebookImageUploadFailed",
         {"POST /me/albums"}},
        {"created but not listed",
         "Hidden",
         ServerScript::respond(200, R"({"id":"9999"})"),
         "kStringFacebookImageUploadFailed",
         {"POST /me/albums", "GET /me/albums"}},
    };
    // One panel serves all rows, so the alert count and the request count are taken again for each
    // row.
    auto panel = signedInPanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pane.calls.clear();
        const std::size_t before = fake.requests().size();
        const int alerts = int(mainWindow.alerts().size());
        if (c.answer)
            fake.server().enqueue("/me/albums", *c.answer);
        // The create row is stored again before each row.
        choose(5);
        panel->customAlbumNameTextField()->setString(c.albumName);
        panel->performOperation();
        ASSERT_TRUE(waitForAlerts(alerts + 1));
        EXPECT_EQ(alertTexts().last(), tr_key(c.message));
        EXPECT_EQ(pane.calls, std::vector<std::string>{"changed"});
        std::vector<std::string> lines = requestLinesSince(before);
        EXPECT_EQ(lines, c.requests);
    }
    // No row ever reaches the photo upload.
    EXPECT_TRUE(fake.photos().empty());
}

TEST_F(TLFacebookViewControllerAlbumsTest, AFailedListingLeavesTheListAndSaysNothing)
{
    auto panel = signedInPanel();
    const QStringList rows = panel->possibleAlbums();
    pane.calls.clear();
    // A handler that never ran acts as the failing one; the panel receives it only through the
    // delegate call.
    TLFacebookAlbumHandler handler(QString::fromStdString(FacebookGraphFake::accessToken));
    panel->albumHandlerDelegateDidFailRequest(handler);
    EXPECT_EQ(panel->possibleAlbums(), rows);
    EXPECT_TRUE(mainWindow.alerts().isEmpty());
    EXPECT_TRUE(pane.calls.empty());
}

} // namespace
