// The main window's help and photo details on a launched window: quick help over the content
// view and its closing, the help-movie commands of the menu and the palette, online help videos
// without a network, the EXIF panel of each opened file, and the hidden information bar that
// follows the zoom.
#include "OpenWindowFixture.h"
#include "support/FixedReachability.h"

#include "app/HelpVideoWindows.h"
#include "app/imageinfo/TLImageInfoView.h"
#include "app/palette/DrawingToolbarController.h"
#include "canvas/CanvasZoom.h"
#include "export/HelpVideoNames.h"
#include "export/HelpViewController.h"
#include "export/TLExifViewController.h"
#include "kit/QKView.h"
#include "kit/ServiceUtils.h"
#include "kit/TLDisablingView.h"
#include "platform/foundation/Localisation.h"
#include "platform/foundation/NetworkReachability.h"
#include "platform/image/ImageFixtures.h"

#include <QMenu>
#include <QTabWidget>
#include <QTest>

namespace {

using openwindow::OpenWindowFixture;
using testsupport::FixedReachability;

// The fixture adds a lookup of menu items by action name, a reader of the EXIF panel's tab titles
// and two photo files written into scratch space for each test; TearDown drops any reachability a
// test installed before the base fixture tears the window down.
class HelpAndPhotoDetailsTest : public OpenWindowFixture {
protected:
    void TearDown() override
    {
        // A test may install a FixedReachability; clearing it here keeps the next test from
        // inheriting an online or offline answer.
        ServiceUtils::setNetworkReachability(nullptr);
        OpenWindowFixture::TearDown();
    }

    // The menu item of an action, anywhere in the menu bar.
    QAction* menuItem(const QString& action) const
    {
        // Matches by MainMenu::actionName rather than by the shown title, so the lookup holds
        // whatever text the item displays.
        for (QAction* item : menu->findChildren<QAction*>()) {
            if (MainMenu::actionName(item) == action)
                return item;
        }
        // A missing item marks the test failed but still returns nullptr, so the caller decides
        // what happens next.
        ADD_FAILURE() << "no item for " << action.toStdString();
        return nullptr;
    }

    bool isEnabledInMenu(const QString& action)
    {
        QAction* item = menuItem(action);
        // validateItem runs before isEnabled is read, so the answer follows the window's present
        // state rather than what the item held before.
        menu->validateItem(item);
        return item->isEnabled();
    }

    QStringList exifTabs()
    {
        QStringList titles;
        // The window may have no tab view yet; the null check in the loop condition then yields an
        // empty list.
        QTabWidget* tabs = window().exifViewController()->tabView();
        for (int index = 0; tabs && index < tabs->count(); ++index)
            titles << tabs->tabText(index);
        return titles;
    }

    // A 64 × 48 RGB 8-bit JPEG; the tags are set one at a time on the written file, and together
    // they give the panel its Exif, GPS and TIFF tabs besides General.
    QString cameraJpeg()
    {
        const QString path = scratchFile("camera.jpg");
        fixtures::write(fixtures::markedImage(64, 48, 3, OIIO::TypeDesc::UINT8),
                        path.toStdString());
        const std::pair<const char*, const char*> tags[] = {
            {"Exif.Image.Model", "Test Camera"},
            {"Exif.Image.Orientation", "6"},
            {"Exif.Photo.ExposureTime", "1/250"},
            {"Exif.GPSInfo.GPSLatitudeRef", "N"},
            {"Exif.GPSInfo.GPSLatitude", "48/1 51/1 30/1"},
        };
        for (const auto& [key, value] : tags)
            fixtures::setExifTag(path.toStdString(), key, value);
        return path;
    }

    QString plainPng()
    {
        // No tags are added, so the panel for this file is expected to show the General tab alone.
        const QString path = scratchFile("plain.png");
        fixtures::write(fixtures::markedImage(40, 30, 3, OIIO::TypeDesc::UINT8),
                        path.toStdString());
        return path;
    }
};

TEST_F(HelpAndPhotoDetailsTest, QuickHelpCoversTheWindowAboveThePaletteAndADimClickClosesIt)
{
    launch();
    openAndWait(dataFile("coffee.png"));
    ASSERT_NE(canvas(), nullptr);
    DrawingToolbarController* palette = window().drawingToolbarController();
    ASSERT_NE(palette, nullptr);

    QTest::mouseClick(palette->view()->findChild<TLButton*>("helpButton"), Qt::LeftButton);
    HelpViewController* help = window().helpViewController();
    ASSERT_NE(help, nullptr);
    QWidget* overlay = window().helpView();
    // The overlay is a child of the content view and fills its whole rect, so it dims everything
    // in it.
    EXPECT_EQ(overlay->parentWidget(), window().contentView());
    EXPECT_EQ(overlay->geometry(), window().contentView()->rect());
    // One bubble for each entry of the help array that ServiceUtils gives.
    EXPECT_EQ(help->bubbles().size(), size_t(ServiceUtils::getHelpArray().size()))
        << "the erase tab's entries";
    EXPECT_FALSE(help->bubbles().empty());
    EXPECT_FALSE(canvas()->isEnabled());
    EXPECT_FALSE(window().topBarView()->interactionsEnabled());
    // Right above the palette's column.
    const QObjectList layers = window().contentView()->children();
    QWidget* column = painter().paletteView();
    // Children are stacked in list order, so the overlay sitting at the column's index plus one
    // puts it directly above the palette column.
    EXPECT_EQ(layers.indexOf(overlay), layers.indexOf(column) + 1);

    // A click on the dim layer closes it; the overlay goes once the click is over.
    QPointer<QWidget> gone = overlay;
    QTest::mouseClick(help->backgroundView(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(window().helpViewController(), nullptr);
    EXPECT_TRUE(canvas()->isEnabled());
    EXPECT_TRUE(window().topBarView()->interactionsEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());

    // The same command shows it and hides it again.
    window().fastHelpClick(ServiceUtils::getHelpArray());
    ASSERT_NE(window().helpView(), nullptr);
    window().fastHelpClick(ServiceUtils::getHelpArray());
    EXPECT_EQ(window().helpView(), nullptr);
}

TEST_F(HelpAndPhotoDetailsTest, HelpMovieCommandsPlayTheirMoviesInOneWindow)
{
    launch();
    // The menu's help items work even while the start panel covers the window.
    ASSERT_TRUE(waitFor([&] { return window().isSplashViewShown(); }));
    const struct {
        const char* action;
        const QString& movie;
    } cases[] = {
        {"eraseHelpVideosClick", TLRemoveUnwantedObjectTutorialHelpVideo},
        {"removeWiresClick", TLWiresRetouchTutorialHelpVideo},
        {"cloneHelpVideoClick", TLCloneStampHelpVideo},
        {"cropHelpVideoClick", TLCropHelpVideo},
    };
    // A QPointer, so the later close can be seen as the controller's deletion.
    QPointer<TLVideoHelpWindowController> first;
    for (const auto& c : cases) {
        ASSERT_TRUE(isEnabledInMenu(c.action)) << c.action;
        menu->performItem(menuItem(c.action));
        TLVideoHelpWindowController* movies = window().helpVideoWindows()->videoHelpController();
        ASSERT_NE(movies, nullptr) << c.action;
        // The first controller is remembered; every later command must reuse that same object and
        // only switch its movie.
        if (!first)
            first = movies;
        EXPECT_EQ(movies, first.data()) << c.action << ": one movie window";
        EXPECT_EQ(movies->videoName(), c.movie) << c.action;
        EXPECT_TRUE(movies->window()->isVisible()) << c.action;
        // None of these movies ships with the sources: the window says so.
        if (movies->videoPath(c.movie).isEmpty()) {
            EXPECT_TRUE(movies->isShowingMessage()) << c.action;
        }
    }

    // Closed, the window's controller is let go; the next command makes a new one.
    first->window()->close();
    // Deferred deletes are flushed on each poll, because the closed window's controller goes
    // through deleteLater.
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return first.isNull();
    }));
    EXPECT_EQ(window().helpVideoWindows()->videoHelpController(), nullptr);
    menu->performItem(menuItem("adjustHelpVideoClick"));
    ASSERT_NE(window().helpVideoWindows()->videoHelpController(), nullptr);
    EXPECT_EQ(window().helpVideoWindows()->videoHelpController()->videoName(), TLAdjustHelpVideo);
}

TEST_F(HelpAndPhotoDetailsTest, PaletteEraseTipsPlayThroughTheWindowOnlyFromTheCurrentPalette)
{
    launch();
    openAndWait(dataFile("coffee.png"));
    DrawingToolbarController* palette = window().drawingToolbarController();
    ASSERT_NE(palette, nullptr);
    QTest::mouseClick(palette->view()->findChild<TLButton*>("eraseTipsButton"), Qt::LeftButton);
    ASSERT_NE(palette->eraseHelpWindowController(), nullptr);
    palette->eraseHelpWindowController()->removeSkinClick();
    ASSERT_NE(window().helpVideoWindows(), nullptr);
    ASSERT_NE(window().helpVideoWindows()->videoHelpController(), nullptr);
    EXPECT_EQ(window().helpVideoWindows()->videoHelpController()->videoName(),
              TLRemoveskinimperfecttionsHelpVideo);

    // Another palette, or no name, plays nothing.
    DrawingToolbarController stranger(*defaults);
    window().drawingToolbarControllerShowHelpVideoWithName(&stranger, TLCropHelpVideo);
    // An empty name from the window's own palette is ignored too, so the skin movie still plays.
    window().drawingToolbarControllerShowHelpVideoWithName(palette, QString());
    EXPECT_EQ(window().helpVideoWindows()->videoHelpController()->videoName(),
              TLRemoveskinimperfecttionsHelpVideo);
}

TEST_F(HelpAndPhotoDetailsTest, OnlineVideoWithoutNetworkOnlyTellsTheUser)
{
    launch();
    ServiceUtils::setNetworkReachability(std::make_unique<FixedReachability>(false));
    window().showHelpVideoWithYouTubeVideoName("abc_DEF-12");
    ASSERT_TRUE(waitFor([&] {
        // Any visible message box under the window whose text is the no-internet string ends the
        // wait.
        for (auto* box : window().window()->findChildren<QMessageBox*>())
            if (box->isVisible() && box->text() == tr_key(HelpVideoWindows::kNoInternetAlertKey))
                return true;
        return false;
    }));
    EXPECT_EQ(window().helpVideoWindows()->youTubeWindowController(), nullptr)
        << "no window without a network";

    ServiceUtils::setNetworkReachability(std::make_unique<FixedReachability>(true));
    // With the network reachable, the controller exists right after the call and keeps the video
    // name unchanged, underscore and hyphen included.
    window().showHelpVideoWithYouTubeVideoName("abc_DEF-12");
    ASSERT_NE(window().helpVideoWindows()->youTubeWindowController(), nullptr);
    EXPECT_EQ(window().helpVideoWindows()->youTubeWindowController()->youTubeVideoName(),
              "abc_DEF-12");
}

TEST_F(HelpAndPhotoDetailsTest, EachOpenedFileGetsItsOwnExifPanelAndAPastedPictureNone)
{
    launch();
    // With no photo open the EXIF item is disabled.
    EXPECT_FALSE(isEnabledInMenu("showEXIFInfoForCurrentImage")) << "no photo yet";

    openAndWait(cameraJpeg());
    ASSERT_NE(window().exifViewController(), nullptr);
    ASSERT_TRUE(isEnabledInMenu("showEXIFInfoForCurrentImage"));
    menu->performItem(menuItem("showEXIFInfoForCurrentImage"));
    QPointer<TLExifViewController> cameraPanel = window().exifViewController();
    ASSERT_NE(cameraPanel->exifPanel(), nullptr);
    EXPECT_TRUE(cameraPanel->exifPanel()->isVisible());
    EXPECT_EQ(exifTabs(), (QStringList{"General", "Exif", "GPS", "TIFF"}));
    // The file's own properties: the orientation the window drops from what it keeps is shown.
    const QVariantMap fileTiff = cameraPanel->exifDictionary().value("{TIFF}").toMap();
    EXPECT_EQ(fileTiff.value("Orientation").toInt(), 6);
    EXPECT_FALSE(window().imageProperties().value("{TIFF}").toMap().contains("Orientation"));

    // The next file replaces the panel: the old one closes.
    QPointer<QWidget> cameraWindow = cameraPanel->exifPanel();
    openAndWait(plainPng());
    EXPECT_TRUE(cameraPanel.isNull());
    EXPECT_TRUE(cameraWindow.isNull() || !cameraWindow->isVisible());
    ASSERT_NE(window().exifViewController(), nullptr);
    window().showEXIFInfoForCurrentImage();
    EXPECT_EQ(exifTabs(), QStringList{"General"});

    // A picture without a file shows no other file's details.
    opening().openNewImage(photofiles::redOverBlue(20, 10));
    EXPECT_EQ(window().exifViewController(), nullptr);
    EXPECT_FALSE(isEnabledInMenu("showEXIFInfoForCurrentImage"));
    window().showEXIFInfoForCurrentImage(); // nothing to show, nothing happens
}

TEST_F(HelpAndPhotoDetailsTest, HiddenInfoBarFollowsTheZoomOfTheViewShowingThePhoto)
{
    launch();
    TLImageInfoView* bar = window().infoView();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisibleTo(window().window()));
    // Until a photo is shown the bar has no percent at all.
    EXPECT_FALSE(bar->scalePercent().has_value());

    openAndWait(dataFile("coffee.png"));
    ASSERT_NE(canvas(), nullptr);
    // The percent arrives after the photo is laid out, so the test waits for it before comparing.
    ASSERT_TRUE(waitFor([&] { return bar->scalePercent().has_value(); }));
    EXPECT_EQ(*bar->scalePercent(), canvas()->zoom().zoomPercent());
    // After two zoom steps the bar still equals the canvas's own zoom percent, whatever value that
    // reaches.
    window().zoomInClick();
    window().zoomInClick();
    EXPECT_EQ(*bar->scalePercent(), canvas()->zoom().zoomPercent());

    // Switching to the crop view and asking for actual size makes that view the one whose zoom the
    // bar shows, 100 % at one pixel per point, while the bar stays hidden.
    window().setTool(VanteloViewController::kCropViewTool);
    window().zoomToActualSizeClick();
    EXPECT_EQ(*bar->scalePercent(), 100) << "the crop view at one pixel per point";
    EXPECT_FALSE(bar->isVisibleTo(window().window()));
}

} // namespace
