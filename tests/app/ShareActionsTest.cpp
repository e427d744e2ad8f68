// The main window's sharing and export actions with its real window, canvas, saving and sharing
// pane: the share popover and the ways it closes, where each destination goes (the pane's dialog
// with fake service panels, a recording stand-in for the mail client, the print dialog), the
// network check, the wait for a picture the canvas is still making, and the exports to photo
// managers and editors through fake desktop entries that record the files they get.
#include "OpenWindowFixture.h"
#include "sharing/FakeMailTool.h"
#include "sharing/SharingTestSupport.h"
#include "support/FakeApplications.h"
#include "support/UrlCatcher.h"

#include "app/SharePopoverView.h"
#include "app/imageview/TLImageView.h"
#include "app/saving/DocumentSaving.h"
#include "export/SavePanel.h"
#include "kit/QKDialog.h"
#include "kit/TLButton.h"
#include "kit/TLPopoverWindow.h"
#include "kit/TLPopoverWindowFrame.h"
#include "kit/TLWindow.h"
#include "kit/WindowResizeGrips.h"
#include "platform/foundation/Localisation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/image/ImageSource.h"
#include "platform/image/UniformType.h"
#include "platform/ui/YFlip.h"
#include "sharing/SharingDialog.h"
#include "sharing/SharingPanelRegistry.h"
#include "sharing/SharingWindowController.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

using namespace openwindow;
using sharingtest::FakeSharingPanel;
using sharingtest::NetworkAnswer;

namespace {

// The photo's size, against which shared and exported pictures are compared.
constexpr int kPhotoWidth = 64;
constexpr int kPhotoHeight = 40;

// Rejects each print dialog that comes up, counting them.
class PrintDialogCloser {
public:
    PrintDialogCloser()
    {
        // Polling every 10 ms finds a print dialog running modally inside the click that opened
        // it, so it is rejected and counted before the click returns.
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
                ++shown;
                dialog->reject();
            }
        });
        timer_.start();
    }
    // The number of print dialogs rejected so far; tests compare it before and after an action.
    int shown = 0;

private:
    QTimer timer_;
};

class ShareActions : public OpenWindowFixture {
protected:
    // The web services have fake panels; Facebook's can log out.
    void SetUp() override
    {
        // Each test starts with the four web services registered.
        for (const int type :
             {kSharingTypeFacebook, kSharingTypeTwitter, kSharingTypeTumblr, kSharingTypeFlickr})
            registerPanel(type);
    }
    void TearDown() override
    {
        // The base teardown runs first, so the window and its panes are released before the
        // registry is cleared.
        OpenWindowFixture::TearDown();
        // Panes go on a later turn and their panels on the one after: both before the log does.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The registry is shared by every test, so the panel factories registered for this fixture
        // are removed.
        SharingPanelRegistry::shared().clear();
    }

    void registerPanel(int type)
    {
        // The factory captures this, so every panel writes to this fixture's panelLog. The dialog
        // test looks there for "<type>:deleted" to see a panel released.
        SharingPanelRegistry::shared().registerPanel(
            type, [this, type](SharingWindowController& pane) {
                auto panel = std::make_unique<FakeSharingPanel>(type, pane, panelLog);
                panel->logsOut = type == kSharingTypeFacebook;
                return std::unique_ptr<SharingServiceProtocol>(std::move(panel));
            });
    }

    // A shown window with a photo opened from its PNG file, in place of any earlier window (which
    // goes first: the menu's targets are those of the last document controller made).
    void openPhoto(const QStringList& arguments = {"quorvel"})
    {
        // An earlier window is torn down first, and document is reset so that later checks refer
        // to the new window only.
        if (document) {
            OpenWindowFixture::TearDown();
            document = nullptr;
        }
        launch(arguments);
        window().tlWindow()->show();
        // The photo is written as a 64 by 40 PNG and opened from that file, so the window has a
        // file on disk to represent.
        openAndWait(photofiles::write(scratchFile("photo.png"), UniformType::png,
                                      photofiles::redOverBlue(kPhotoWidth, kPhotoHeight)));
        ASSERT_NE(canvas(), nullptr);
        ASSERT_TRUE(window().isPhotoOpen());
    }

    // ---- The popover and the dialog
    TLPopoverWindow& popover() { return *window().sharingPopoverWindow(); }
    bool popoverOpen() { return popover().isVisible(); }
    void clickShare() { QTest::mouseClick(window().shareButton(), Qt::LeftButton); }
    void clickDestination(int destination)
    {
        QTest::mouseClick(window().sharePopoverView()->button(destination), Qt::LeftButton);
    }
    SharingDialog* sharing() { return window().sharingController(); }
    // The crop view is disabled while the popover or a sharing dialog is up.
    bool cropViewDisabled() { return window().responderView()->isDisabled(); }
    bool windowResizable()
    {
        const auto& grips = window().tlWindow()->resizeGrips()->grips();
        // The window counts as resizable when every one of its grips is shown; an empty grip list
        // would also count as resizable.
        return std::all_of(grips.begin(), grips.end(),
                           [](QWidget* grip) { return grip->isVisible(); });
    }

    // ---- Alerts
    QMessageBox* visibleAlert(const QString& name = {})
    {
        for (QMessageBox* box : window().tlWindow()->findChildren<QMessageBox*>()) {
            // An empty name matches any visible alert; the first visible one found is returned.
            if (box->isVisible() && (name.isEmpty() || box->objectName() == name))
                return box;
        }
        return nullptr;
    }
    // Waits for an alert, answers it with the button of that title and answers its text.
    QString answerAlert(const QString& name, const QString& buttonTitle = {})
    {
        if (!waitFor([&] { return visibleAlert(name) != nullptr; }))
            return QStringLiteral("(no alert)");
        QMessageBox* box = visibleAlert(name);
        const QString text = box->text();
        for (QAbstractButton* button : box->buttons()) {
            // An empty title clicks the first button.
            if (buttonTitle.isEmpty() || button->text() == buttonTitle) {
                button->click();
                break;
            }
        }
        // The wait for the alert to go is not checked; the text is returned either way.
        waitFor([&] { return visibleAlert(name) == nullptr; });
        return text;
    }

    // ---- Menu items, by action
    QAction* menuItem(const QString& action)
    {
        return findItem(menu->menuBar()->actions(), action);
    }
    static QAction* findItem(const QList<QAction*>& items, const QString& action)
    {
        // Menus are searched depth-first, going into each submenu as it is met; the first item
        // with the action's name wins.
        for (QAction* item : items) {
            if (MainMenu::actionName(item) == action)
                return item;
            if (QMenu* submenu = MainMenu::submenu(item)) {
                if (QAction* found = findItem(submenu->actions(), action))
                    return found;
            }
        }
        return nullptr;
    }
    bool itemEnabled(const QString& action)
    {
        QAction* item = menuItem(action);
        // The item is validated before its enabled state is read, so the state reflects the
        // current window.
        menu->validateItem(item);
        return item->isEnabled();
    }

    // ---- Saving
    DocumentSaving& saving() { return dynamic_cast<DocumentSaving&>(*window().documentSaving()); }
    SavePanel* visibleSavePanel()
    {
        SavePanel* panel = saving().savePanel();
        // A panel that exists but is hidden counts as none.
        return panel && panel->isVisible() ? panel : nullptr;
    }

    // An edit the canvas must bake before it has a full-size picture.
    void startBake(double exposure)
    {
        // The exposure change and fast save leave a bake pending, which the assertion confirms, so
        // the action under test really has to wait for the picture.
        canvas()->setMode(CIZuradEriraView::Adjust);
        canvas()->setExposure(exposure);
        canvas()->fastSaveCurrentStateWithProgress(false);
        ASSERT_TRUE(canvas()->isBakePending());
    }

    std::vector<std::string> panelLog;
};

TEST_F(ShareActions, ThePopoverOpensUnderTheShareButtonAndClosesOnEveryRoad)
{
    // Twitter, Tumblr and Flickr have no panel here: their buttons are off.
    SharingPanelRegistry::shared().clear();
    // Only Facebook is registered again, so the other three web buttons are off while mail and
    // print stay on.
    registerPanel(kSharingTypeFacebook);
    openPhoto();

    clickShare();
    ASSERT_TRUE(popoverOpen());
    EXPECT_EQ(popover().parentWidget(), window().tlWindow());
    // The Share button's state is 1 while the popover is open.
    EXPECT_EQ(window().shareButton()->state(), 1);
    EXPECT_TRUE(cropViewDisabled());
    // The arrow's tip half-way along the button, 10 points below it; the popover inside the window.
    TLButton* share = window().shareButton();
    // The button's bottom-left corner is taken in window coordinates and flipped so that y grows
    // upward. That is why 10 points below the button is written as minus 10.
    const QPoint shareBottomLeft = share->mapTo(window().tlWindow(), QPoint(0, share->height()));
    const geo::Point buttonOrigin =
        geo::YFlip::inside(*window().tlWindow()).fromQt(shareBottomLeft);
    const geo::Rect frame = popover().frame();
    // The tip is the frame's attachment point, measured from the popover's own origin, so the
    // frame origin is added to it before comparing.
    const geo::Point tip =
        popover().popoverWindowFrame()->attachmentPointForRect({{0, 0}, frame.size});
    EXPECT_NEAR(frame.origin.x + tip.x, buttonOrigin.x + share->width() / 2.0, 1.0);
    EXPECT_NEAR(frame.origin.y + tip.y, buttonOrigin.y - 10.0, 1.0);
    EXPECT_GE(frame.minX(), 0.0);
    EXPECT_LE(frame.maxX(), double(window().tlWindow()->width()));
    const std::map<int, bool> enabled{
        {kSharingTypeFacebook, true}, {kSharingTypeTwitter, false},
        {kSharingTypeTumblr, false},  {kSharingTypeFlickr, false},
        {kSharingTypeMail, true},     {SharePopoverView::kPrint, true}};
    for (const auto& [destination, on] : enabled)
        EXPECT_EQ(window().sharePopoverView()->button(destination)->isEnabled(), on) << destination;

    struct Case {
        const char* name;
        std::function<void()> act;
        bool closes;
    };
    // A press and release at an exact point is used instead of a click, which would land in the
    // widget's centre.
    const auto pressOn = [](QWidget* widget, QPoint at) {
        QTest::mousePress(widget, Qt::LeftButton, {}, at);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    };
    // Only a press inside the popover keeps it open; every other road closes it.
    const Case cases[] = {
        {"a press inside the popover, between its buttons",
         [&] {
             pressOn(window().sharePopoverView(), {2, 2});
         },
         false},
        {"the share button again", [&] { clickShare(); }, true},
        {"a press on the photo",
         [&] {
             pressOn(window().contentView(), {20, 200});
         },
         true},
        {"a press on the top bar",
         [&] {
             pressOn(window().topBarView(), {5, 5});
         },
         true},
        {"the application going inactive",
         [] { emit qApp->applicationStateChanged(Qt::ApplicationInactive); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Any case after a closing one reopens the popover first.
        if (!popoverOpen())
            clickShare();
        ASSERT_TRUE(popoverOpen());
        c.act();
        EXPECT_TRUE(waitFor([&] { return popoverOpen() != c.closes; }));
        EXPECT_EQ(window().shareButton()->state(), c.closes ? 0 : 1);
        EXPECT_EQ(cropViewDisabled(), !c.closes);
    }
    // Closed, it watches no more: a press elsewhere opens nothing.
    pressOn(window().contentView(), {20, 200});
    // The press that closed the popover earlier must not open it again once it is already closed.
    EXPECT_FALSE(popoverOpen());
}

TEST_F(ShareActions, EachDestinationClosesThePopoverAndGoesItsOwnWay)
{
    // The mail client records the calls it gets, and the closer rejects and counts print dialogs,
    // for all cases.
    sharingtest::FakeMailTool mailClient;
    PrintDialogCloser printDialogs;
    openPhoto();

    struct Case {
        const char* name;
        int destination;
        bool online;
        bool fromPopover; // else the action is sent with the popover closed
        int paneType;     // the sharing dialog's pane, 0 for none
        geo::Size dialogSize;
        bool noConnectionAlert;
        int mails;
        int prints;
    };
    // Each web service opens its own pane at a fixed dialog size. Mail and print open no pane.
    // Offline, Twitter and Mail give only the no-connection alert while Print still prints, and
    // the Tumblr action does nothing when the popover is closed.
    const Case cases[] = {
        {"Facebook",
         kSharingTypeFacebook,
         true,
         true,
         kSharingTypeFacebook,
         {382, 500},
         false,
         0,
         0},
        {"Twitter", kSharingTypeTwitter, true, true, kSharingTypeTwitter, {475, 240}, false, 0, 0},
        {"Tumblr", kSharingTypeTumblr, true, true, kSharingTypeTumblr, {475, 190}, false, 0, 0},
        {"Flickr", kSharingTypeFlickr, true, true, kSharingTypeFlickr, {475, 310}, false, 0, 0},
        {"Mail: the mail client, no pane", kSharingTypeMail, true, true, 0, {}, false, 1, 0},
        {"Print: the print dialog, no pane",
         SharePopoverView::kPrint,
         true,
         true,
         0,
         {},
         false,
         0,
         1},
        {"Print needs no network", SharePopoverView::kPrint, false, true, 0, {}, false, 0, 1},
        {"Twitter offline: the alert only", kSharingTypeTwitter, false, true, 0, {}, true, 0, 0},
        {"Mail offline: the alert only", kSharingTypeMail, false, true, 0, {}, true, 0, 0},
        {"Tumblr with the popover closed: nothing",
         kSharingTypeTumblr,
         true,
         false,
         0,
         {},
         false,
         0,
         0},
    };
    // The number of mail calls expected so far, added up across cases because the client's record
    // is never cleared.
    int mails = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The network answer holds for this case only.
        NetworkAnswer network(c.online);
        const int printsBefore = printDialogs.shown;
        if (c.fromPopover) {
            clickShare();
            ASSERT_TRUE(popoverOpen());
            clickDestination(c.destination);
        } else {
            // The Tumblr action is sent directly, with no popover open.
            window().shareToTumblrClick();
        }
        EXPECT_FALSE(popoverOpen());
        EXPECT_EQ(window().shareButton()->state(), 0);
        // The print dialog, when any, was shown and rejected during the click itself.
        EXPECT_EQ(printDialogs.shown, printsBefore + c.prints);
        if (c.noConnectionAlert) {
            // The no-connection alert is answered with its first button, and its text is checked.
            EXPECT_EQ(answerAlert({}), tr_key("kStringNoInternetConnectionAlertText"));
        }
        EXPECT_EQ(visibleAlert(), nullptr);
        mails += c.mails;
        EXPECT_TRUE(waitFor([&] { return mailClient.calls().size() == mails; }));
        if (c.paneType == 0) {
            EXPECT_EQ(sharing(), nullptr);
            EXPECT_FALSE(cropViewDisabled());
            continue;
        }
        ASSERT_NE(sharing(), nullptr);
        EXPECT_EQ(sharing()->pane().sharingType(), c.paneType);
        EXPECT_EQ(sharing()->dialog().dialogSize(), c.dialogSize);
        // The dialog's view is placed inside the window's content view.
        EXPECT_EQ(sharing()->dialog().view()->parentWidget(), window().contentView());
        sharing()->dialog().closeButton()->click();
        EXPECT_EQ(sharing(), nullptr);
    }
    // Once the global queues are drained, only the online Mail case has reached the mail client,
    // so the offline case sent nothing late.
    Dispatch::waitForGlobalQueues();
    QCoreApplication::processEvents();
    EXPECT_EQ(mailClient.calls().size(), 1);
}

TEST_F(ShareActions, TheSharingDialogHoldsTheWindowUntilItsCloseButtonOrTheLogOut)
{
    NetworkAnswer online(true);
    openPhoto();
    // These properties are expected to reach the pane unchanged.
    const QVariantMap properties{{"{TIFF}", QVariantMap{{"Artist", "Share test"}}}};
    window().setImageProperties(properties);

    struct Case {
        const char* name;
        int type;
        std::function<void(SharingDialog&)> close;
    };
    const Case cases[] = {
        {"the dialog's close button", kSharingTypeTwitter,
         [](SharingDialog& d) { d.dialog().closeButton()->click(); }},
        {"the pane's log-out", kSharingTypeFacebook,
         [](SharingDialog& d) { d.pane().buttonLogOutClick(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window().showSharingWindowService(c.type);
        ASSERT_NE(sharing(), nullptr);
        SharingDialog* shown = sharing();
        // The pane gets the full-size picture and the properties set above.
        EXPECT_EQ(shown->pane().sharingImage().size(), QSize(kPhotoWidth, kPhotoHeight));
        EXPECT_EQ(shown->pane().sharedImageProperties(), properties);
        EXPECT_FALSE(canvas()->isEnabled());
        EXPECT_TRUE(cropViewDisabled());
        EXPECT_FALSE(windowResizable());

        // While it shows: Share, another sharing dialog and another dialog's close change nothing.
        window().buttonShareClick();
        EXPECT_FALSE(popoverOpen());
        window().showSharingWindowService(kSharingTypeFlickr);
        EXPECT_EQ(sharing(), shown);
        QKDialog otherDialog(0);
        window().destructiveButtonClickInDialog(&otherDialog);
        EXPECT_EQ(sharing(), shown);

        c.close(*shown);
        EXPECT_EQ(sharing(), nullptr);
        EXPECT_TRUE(canvas()->isEnabled());
        EXPECT_FALSE(cropViewDisabled());
        EXPECT_TRUE(windowResizable());
        // The pane is released exactly once after the dialog closes.
        const std::string released = std::to_string(c.type) + ":deleted";
        EXPECT_TRUE(waitFor([&] {
            // Deferred deletions are run on every poll, because the pane is destroyed on a later
            // turn of the event loop.
            QCoreApplication::sendPostedEvents(
                nullptr, QEvent::DeferredDelete); // the pane goes on a later turn
            return std::count(panelLog.begin(), panelLog.end(), released) == 1;
        }));
    }
}

TEST_F(ShareActions, TheSharingDialogComesBackAfterAWindowChangeWithItsUploadProgressOnTop)
{
    NetworkAnswer online(true);
    openPhoto();
    NotificationCenter& center = NotificationCenter::defaultCenter();
    struct Case {
        const char* name;
        std::function<void()> away;
        std::function<void()> back;
    };
    // Each case takes the window away and back in a different way: full screen, minimising, and
    // hiding the application.
    const Case cases[] = {
        {"full screen entered and left", [&] { toggleFullScreenAndWait(true); },
         [&] { toggleFullScreenAndWait(false); }},
        {"minimised and restored", [&] { setMinimisedAndWait(true); },
         [&] { setMinimisedAndWait(false); }},
        {"the application hidden and shown",
         [&] { center.post(VanteloViewController::kWillHideNotification); },
         [&] { center.post(VanteloViewController::kDidUnhideNotification); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window().showSharingWindowService(kSharingTypeTwitter);
        ASSERT_NE(sharing(), nullptr);
        SharingWindowController& pane = sharing()->pane();
        // An upload is started and set to 40 percent, to show that the progress survives the
        // window change.
        pane.tlStartUpladingTwitterViewController(nullptr);
        pane.tlUpladingTwitterViewControllerUploadPercents(nullptr, 40);

        c.away();
        c.back();
        QWidget* content = window().contentView();
        QWidget* sharingView = sharing()->dialog().view();
        // Full screen's last step comes once the window has settled.
        ASSERT_TRUE(waitFor([&] { return sharingView->parentWidget() == content; }));
        ASSERT_NE(pane.progressDialog(), nullptr);
        QWidget* progressView = pane.progressDialog()->view();
        ASSERT_EQ(progressView->parentWidget(), content);
        // Among Qt siblings, later children are stacked over earlier ones, so a higher index means
        // the progress view is on top.
        EXPECT_GT(content->children().indexOf(progressView),
                  content->children().indexOf(sharingView))
            << "the upload's progress shows over the sharing dialog";
        EXPECT_EQ(pane.uploadedPercent(), 40.0);
        EXPECT_FALSE(windowResizable());

        // The upload is finished before the dialog is closed, so the next case starts from
        // nothing.
        pane.tlFinishUpladingTwitterViewController(nullptr);
        sharing()->dialog().closeButton()->click();
        ASSERT_EQ(sharing(), nullptr);
    }
}

TEST_F(ShareActions, APictureTheCanvasIsStillMakingIsHandedOnOnceItIsReady)
{
    NetworkAnswer online(true);
    sharingtest::FakeMailTool mailClient;
    testsupport::FakeApplications applications;
    // The photo manager's desktop entry is installed, so the export has somewhere to go.
    applications.install("org.gnome.Shotwell.desktop");
    openPhoto();

    struct Case {
        const char* name;
        std::function<void()> start;
        std::function<bool()> done;
    };
    const Case cases[] = {
        {"the sharing dialog", [&] { window().showSharingWindowService(kSharingTypeTwitter); },
         [&] { return sharing() != nullptr; }},
        {"mail", [&] { window().shareToMailClick(); },
         [&] { return mailClient.calls().size() == 1; }},
        {"a photo manager", [&] { window().exportToIPhotoItemClick(); },
         [&] { return applications.filesGivenTo("org.gnome.Shotwell.desktop").has_value(); }},
    };
    // The exposure rises by 0.2 per case, to 0.5, 0.7 and 0.9, so that every case starts a new
    // bake.
    double exposure = 0.3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startBake(exposure += 0.2);
        c.start();
        // Right after the start nothing has been handed on yet; the small progress shows and a
        // continuation waits for the bake.
        EXPECT_FALSE(c.done());
        EXPECT_TRUE(window().isShowedSmallProgress());
        EXPECT_TRUE(window().hasContinueAfterApplyingBlock());
        ASSERT_TRUE(waitFor(c.done));
        EXPECT_TRUE(waitFor([&] { return !window().isShowedSmallProgress(); }));
        EXPECT_FALSE(window().hasContinueAfterApplyingBlock());
        if (SharingDialog* shown = sharing()) {
            // The dialog must get the canvas's latest baked picture, not the one from before the
            // edit.
            EXPECT_TRUE(shown->pane().sharingImage() == canvas()->lastModifyedImage())
                << "the baked picture itself";
            shown->dialog().closeButton()->click();
        }
    }
}

TEST_F(ShareActions, ExportItemsNeedAnInstalledApplicationAndAreOffInPluginMode)
{
    // All five export actions are checked in every case, whether enabled or not.
    const QStringList exportActions{"exportToIPhotoItemClick", "exportToApertureItemClick",
                                    "exportToPhotoshopItemClick",
                                    "exportToPhotoshopElementsItemClick", "exportToLightroomClick"};
    struct Case {
        const char* name;
        QStringList installed; // desktop ids
        QStringList arguments;
        QStringList enabled; // export actions
    };
    // Each case lists the desktop ids installed and the export actions they are expected to
    // enable; in plug-in mode every export is off.
    const Case cases[] = {
        {"nothing installed", {}, {"quorvel"}, {}},
        {"Shotwell and RawTherapee",
         {"org.gnome.Shotwell.desktop", "rawtherapee.desktop"},
         {"quorvel"},
         {"exportToIPhotoItemClick", "exportToLightroomClick"}},
        {"GIMP and digiKam",
         {"org.gimp.GIMP.desktop", "org.kde.digikam.desktop"},
         {"quorvel"},
         {"exportToApertureItemClick", "exportToPhotoshopItemClick", "exportToLightroomClick"}},
        {"everything, in plug-in mode",
         {"org.gnome.Shotwell.desktop", "org.kde.digikam.desktop", "org.gimp.GIMP.desktop",
          "darktable.desktop"},
         {"quorvel", "-TLPluginMode"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The applications are installed afresh for every case before the window is opened.
        testsupport::FakeApplications applications;
        for (const QString& id : c.installed)
            applications.install(id);
        openPhoto(c.arguments);
        for (const QString& action : exportActions)
            EXPECT_EQ(itemEnabled(action), c.enabled.contains(action)) << action.toStdString();
    }
}

TEST_F(ShareActions, PhotoManagersGetTheResultAsAJpegWithThePhotosProperties)
{
    testsupport::FakeApplications applications;
    applications.install("org.gnome.Shotwell.desktop");
    applications.install("org.kde.digikam.desktop");
    openPhoto();
    window().setImageProperties({{"{TIFF}", QVariantMap{{"Artist", "Export test"}}}});

    struct Case {
        const char* name;
        const char* action;
        const char* desktopId;
    };
    const Case cases[] = {
        {"iPhoto's role", "exportToIPhotoItemClick", "org.gnome.Shotwell.desktop"},
        {"Aperture's role", "exportToApertureItemClick", "org.kde.digikam.desktop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The action is triggered through its menu item, as the menu bar would do it.
        menu->performItem(menuItem(c.action));
        ASSERT_TRUE(waitFor([&] { return applications.filesGivenTo(c.desktopId).has_value(); }));
        // The export hands over exactly one file: a JPEG at the photo's size that carries its
        // Artist property.
        const QStringList files = *applications.filesGivenTo(c.desktopId);
        ASSERT_EQ(files.size(), 1);
        const ImageSource exported(files.first());
        ASSERT_TRUE(exported.isValid());
        EXPECT_EQ(exported.typeIdentifier(), UniformType::jpeg);
        EXPECT_EQ(exported.size(), QSize(kPhotoWidth, kPhotoHeight));
        EXPECT_EQ(exported.properties().value("{TIFF}").toMap().value("Artist"), "Export test");
        EXPECT_TRUE(waitFor([&] { return !window().isShowedSmallProgress(); }));
        EXPECT_EQ(visibleAlert(), nullptr);
    }

    // A file where the export folder belongs: the reason is shown, the spinner goes.
    QDir(ExportController::exportPath()).removeRecursively();
    // A plain file now sits where the export folder should be, so the export fails; the alert
    // gives a reason and the spinner stops.
    QFile blocker(ExportController::exportPath());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    window().exportToIPhotoItemClick();
    EXPECT_FALSE(answerAlert(QStringLiteral("exportAlert")).isEmpty());
    EXPECT_FALSE(window().isShowedSmallProgress());
}

TEST_F(ShareActions, EditorsOpenThePhotosFileSavedFirstWhenItNeedsToBe)
{
    // NotAsked means no save question is expected; the other answers say which button is clicked
    // and what happens to the save panel.
    enum class Answer { NotAsked, No, YesThenCancel, YesThenSave };
    struct Case {
        const char* name;
        const char* action;
        QStringList installed;
        bool edited;
        Answer answer;
        const char* opener;  // the desktop id that gets the file, or none
        bool givesSavedFile; // the file saved on the way, else the opened one
    };
    const QString gimp = "org.gimp.GIMP.desktop";
    const Case cases[] = {
        {"No: nothing is exported",
         "exportToPhotoshopItemClick",
         {gimp},
         true,
         Answer::No,
         nullptr,
         false},
        {"Yes, the save panel cancelled: nothing is exported",
         "exportToPhotoshopItemClick",
         {gimp},
         true,
         Answer::YesThenCancel,
         nullptr,
         false},
        {"a photo with its file and no change goes at once",
         "exportToPhotoshopItemClick",
         {gimp},
         false,
         Answer::NotAsked,
         "org.gimp.GIMP.desktop",
         false},
        {"Lightroom 5's role beats Lightroom 3's",
         "exportToLightroomClick",
         {"rawtherapee.desktop", "org.darktable.darktable.desktop"},
         false,
         Answer::NotAsked,
         "org.darktable.darktable.desktop",
         false},
        {"Yes, saved: the saved file",
         "exportToPhotoshopItemClick",
         {gimp},
         true,
         Answer::YesThenSave,
         "org.gimp.GIMP.desktop",
         true},
    };
    // Each case keeps its applications to the end, when late launches have had their time.
    std::deque<testsupport::FakeApplications> applications;
    // The represented file path of each case, which is the one file its opener must have received.
    std::vector<QString> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A deque keeps earlier elements where they are on emplace_back, so the installed
        // reference stays valid while later cases add theirs.
        testsupport::FakeApplications& installed = applications.emplace_back();
        for (const QString& id : c.installed)
            installed.install(id);
        openPhoto();
        if (c.edited)
            document->updateChangeCount(MyDocument::ChangeType::Done);
        const QString opened = window().representedFilePath();
        const QString saved = scratchFile("saved.png");
        // The saved file is removed first, so every case starts without it.
        QFile::remove(saved);

        menu->performItem(menuItem(c.action));
        if (c.answer != Answer::NotAsked) {
            // The save question is answered with the translated Yes or No, and its message text is
            // checked.
            EXPECT_EQ(
                answerAlert("saveBeforeExportAlert", tr_key(c.answer == Answer::No ? "No" : "Yes")),
                tr_key("kStringSaveBeforeExportMessageText"));
        }
        // A Yes answer brings the save panel, which is then cancelled or accepted with the saved
        // path.
        if (c.answer == Answer::YesThenCancel || c.answer == Answer::YesThenSave) {
            ASSERT_TRUE(waitFor([&] { return visibleSavePanel() != nullptr; }));
            SavePanel* panel = visibleSavePanel();
            if (c.answer == Answer::YesThenCancel) {
                panel->reject();
            } else {
                panel->fileNameField()->setText(saved);
                static_cast<QDialog*>(panel)->accept();
            }
            ASSERT_TRUE(waitFor(
                [&] { return !saving().isSaving() && !saving().savePanel() && !isSheetUp(); }));
        }
        // A save made for an export must leave no continuation waiting, so later saves export
        // nothing.
        EXPECT_FALSE(saving().hasContinuationAfterSaving()) << "no later save exports";
        // A saved photo's file is the saved one.
        EXPECT_EQ(window().representedFilePath() != opened, c.givesSavedFile);
        // The expected file is recorded after the save, so a saved case expects the saved file.
        expected.push_back(window().representedFilePath());
        if (c.opener) {
            EXPECT_TRUE(waitFor([&] { return installed.filesGivenTo(c.opener).has_value(); }));
        }
    }
    // Every application of every case is checked at the end. The opener got exactly the expected
    // file and the others got nothing, so an export that was late or went to the wrong place shows
    // here.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        for (const QString& id : cases[i].installed) {
            const auto files = applications[i].filesGivenTo(id);
            if (cases[i].opener && id == cases[i].opener) {
                ASSERT_TRUE(files.has_value());
                EXPECT_EQ(*files, QStringList{expected[i]});
            } else {
                EXPECT_FALSE(files.has_value()) << id.toStdString();
            }
        }
    }
    // They are removed from the back, so each puts back its folders in the reverse order of
    // installing.
    while (!applications.empty())
        applications.pop_back(); // each puts back the folders it replaced
}

TEST_F(ShareActions, AnEditorThatCannotStartIsReported)
{
    testsupport::FakeApplications applications;
    // The editor is installed but cannot start, so the export must report it through the export
    // alert.
    applications.installUnstartable("org.gimp.GIMP.desktop");
    openPhoto();
    window().exportToPhotoshopItemClick();
    EXPECT_EQ(answerAlert(QStringLiteral("exportAlert")), tr_key("kStringExportEditorNotStarted"));
}

TEST_F(ShareActions, TheFacebookPageOpensInTheBrowserFromItsSetting)
{
    testsupport::UrlCatcher browser;
    launch();
    // With no setting stored, the first click opens the default page; after the setting is
    // written, the second click opens the stored address.
    window().likeToFacebookButtonClick();
    defaults->setString(VanteloViewController::kFacebookPageURLKey,
                        "https://pages.example/quorvel");
    window().likeToFacebookButtonClick();
    EXPECT_EQ(browser.urls, (QList<QUrl>{QUrl("https://www.facebook.com/quorvel"),
                                         QUrl("https://pages.example/quorvel")}));
}

TEST_F(ShareActions, FullScreenIsTheWindowsOwnAndSwitchesBothWays)
{
    launch();
    window().tlWindow()->show();
    EXPECT_FALSE(window().isFullScreen());
    // The same call switches full screen on and, the second time, off again.
    window().enterFullScreenMode();
    EXPECT_TRUE(waitFor([&] { return window().isFullScreen(); }));
    window().enterFullScreenMode();
    EXPECT_TRUE(waitFor([&] { return !window().isFullScreen(); }));
}

} // namespace
