// The help-movie window without playing: where movies are found, the empty name, the message for
// a missing or damaged movie, the window's shape, and the release after closing. Playing itself
// is tested under a display (tests/display).
#include "export/TLVideoHelpWindowController.h"

#include "export/HelpMovieView.h"
#include "export/HelpVideoNames.h"
#include "export/TestMovie.h"
#include "platform/image/ImageFixtures.h"
#include "support/TestData.h"

#include <QLabel>
#include <QMediaPlayer>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>

namespace {

// Counts the release requests it gets.
class ReleaseCounter : public TLWindowControllerDelegate {
public:
    // lastModal starts true, so reading false proves a request came with modal false.
    void tlWindowControllerWantsRelease(QObject* controller, bool modal) override
    {
        ++count;
        lastController = controller;
        lastModal = modal;
    }
    int count = 0;
    QObject* lastController = nullptr;
    bool lastModal = true;
};

void touch(const std::filesystem::path& path)
{
    // Writes one byte; only the file's existence matters for the lookup.
    std::ofstream(path) << "x";
}

class TLVideoHelpWindowControllerTest : public ::testing::Test {
protected:
    TLVideoHelpWindowControllerTest()
    {
        // The sub folder lets the cases show that names with a path part are not searched below
        // it.
        std::filesystem::create_directories(first.path() / "sub");
        // Folders are searched in this order: first, then second.
        controller.setVideoFolders({fixtures::qpath(first.path()), fixtures::qpath(second.path())});
    }

    // Plays the named movie and waits for the message; false when none comes.
    bool messageShownFor(const QString& name)
    {
        controller.setVideoName(name);
        controller.playVideo();
        return QTest::qWaitFor([&] { return controller.isShowingMessage(); }, 20000);
    }

    testsupport::ScratchDir first;
    testsupport::ScratchDir second;
    TLVideoHelpWindowController controller;
};

TEST_F(TLVideoHelpWindowControllerTest, MoviesAreFoundInTheFirstFolderThatHasThem)
{
    // A.mov in both folders shows the first one wins; B.mov only in the second shows the search
    // goes on.
    touch(first.file("A.mov"));
    touch(second.file("A.mov"));
    touch(second.file("B.mov"));
    touch(first.path() / "sub" / "C.mov");
    const struct {
        const char* name;
        std::filesystem::path expected;
    } cases[] = {
        {"A.mov", first.file("A.mov")},
        {"B.mov", second.file("B.mov")},
        {"Missing.mov", {}},
        {"", {}},
        {"sub/C.mov", {}},
        {"../A.mov", {}},
        {"sub", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(controller.videoPath(c.name),
                  c.expected.empty() ? QString() : fixtures::qpath(c.expected))
            << c.name;
}

TEST_F(TLVideoHelpWindowControllerTest, TheEmptyNamePlaysTheEraseTutorial)
{
    // An empty name falls back to the erase tutorial; any other name is kept as given.
    controller.setVideoName("");
    EXPECT_EQ(controller.videoName(), TLRemoveUnwantedObjectTutorialHelpVideo);
    controller.setVideoName(TLCropHelpVideo);
    EXPECT_EQ(controller.videoName(), TLCropHelpVideo);

    // The erase list command gives a null string rather than nullopt, a command tied to one movie
    // gives that movie, and an unrelated command gives nullopt.
    EXPECT_EQ(helpVideoForCommand("eraseHelpVideosClick"), QString());
    EXPECT_EQ(helpVideoForCommand("removeWiresClick"), TLWiresRetouchTutorialHelpVideo);
    EXPECT_EQ(helpVideoForCommand("cloneHelpVideoClick"), TLCloneStampHelpVideo);
    EXPECT_EQ(helpVideoForCommand("helpMenuItemClick"), std::nullopt);
}

TEST_F(TLVideoHelpWindowControllerTest, MissingAndDamagedMoviesSayWhy)
{
    ASSERT_TRUE(messageShownFor("Missing.mov"));
    EXPECT_EQ(controller.messageLabel()->text(), "This help movie is not installed.");

    // A file that is text, not a movie, gets the cannot-be-played message rather than the
    // not-installed one.
    fixtures::writeText(first.file("Text.mov"), "not a movie at all");
    ASSERT_TRUE(messageShownFor("Text.mov"));
    EXPECT_EQ(controller.messageLabel()->text(), "This help movie cannot be played.");

    // Skipping here keeps the two checks above, which need no movie tool.
    if (!testmovie::canMakeMovies())
        GTEST_SKIP() << "gst-launch-1.0 is not installed";
    ASSERT_TRUE(testmovie::makeMovie(first.file("Cut.mov")));
    fixtures::truncate(first.file("Cut.mov"), 0.5);
    ASSERT_TRUE(messageShownFor("Cut.mov"));
    EXPECT_EQ(controller.messageLabel()->text(), "This help movie cannot be played.");
}

TEST_F(TLVideoHelpWindowControllerTest, WindowKeepsSixteenByNine)
{
    // Width is kept and height becomes width times 9/16: 800 gives 450, and 641 gives 360.5625,
    // shown here as 361.
    EXPECT_EQ(TLVideoHelpWindowController::aspectSize(QSize(800, 10)), QSize(800, 450));
    EXPECT_EQ(TLVideoHelpWindowController::aspectSize(QSize(641, 999)), QSize(641, 361));
    QWidget* window = controller.window();
    EXPECT_EQ(window->size(), QSize(800, 450));
    window->show();
    // A wrong height is corrected once events run: 960 times 9/16 is 540.
    window->resize(960, 300);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->size() == QSize(960, 540); }, 5000))
        << window->height();
}

TEST_F(TLVideoHelpWindowControllerTest, ClosingPausesAndAsksToBeReleased)
{
    ReleaseCounter owner;
    controller.setDelegate(&owner);
    controller.showWindow();
    controller.window()->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return owner.count == 1; }, 5000));
    EXPECT_EQ(owner.lastController, &controller);
    EXPECT_FALSE(owner.lastModal);
    // After closing, the player is no longer playing.
    EXPECT_NE(controller.player()->playbackState(), QMediaPlayer::PlayingState);
}

} // namespace

namespace {

TEST(HelpMovieViewTest, FramesFitTheViewWithTheirProportions)
{
    const struct {
        QSizeF frame;
        QSizeF view;
        QRectF expected;
    } cases[] = {
        {{160, 90}, {800, 450}, {0, 0, 800, 450}},
        {{160, 90}, {800, 600}, {0, 75, 800, 450}},
        {{90, 160}, {800, 450}, {273.4375, 0, 253.125, 450}},
        {{0, 0}, {800, 450}, {}},
        {{160, 90}, {0, 0}, {}},
    };
    // The frame is scaled by the smaller ratio and centred: 160x90 in 800x600 scales by 5 to
    // 800x450 with y = (600-450)/2 = 75; 90x160 in 800x450 scales by 2.8125 to width 253.125 with
    // x = 273.4375; a zero frame or view gives an empty rect.
    for (const auto& c : cases)
        EXPECT_EQ(HelpMovieView::fittedRect(c.frame, c.view), c.expected)
            << c.frame.width() << "x" << c.frame.height();
}

} // namespace
