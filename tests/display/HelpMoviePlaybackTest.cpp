// A help movie really plays on a display: a short movie made at test time reaches the playing
// state and its position moves on.
#include "export/TLVideoHelpWindowController.h"

#include "export/HelpMovieView.h"
#include "export/TestMovie.h"
#include "support/TestData.h"

#include <QMediaPlayer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(HelpMoviePlaybackTest, ShortMoviePlaysAndMovesOn)
{
    // Making the movie needs an outside tool; when no movie can be made the test is skipped
    // instead of failed.
    if (!testmovie::canMakeMovies())
        GTEST_SKIP() << "gst-launch-1.0 is not installed";
    testsupport::ScratchDir folder;
    ASSERT_TRUE(testmovie::makeMovie(folder.file("Short.mov"), 150));

    TLVideoHelpWindowController controller;
    // The scratch folder holding the movie made above is given as the video folder, so the bare
    // name "Short.mov" below can be found in it.
    controller.setVideoFolders({QString::fromStdString(folder.path().string())});
    controller.showWindow();
    controller.setVideoName("Short.mov");
    controller.playVideo();

    const QMediaPlayer& player = *controller.player();
    // Both conditions are needed: the playing state can be reached before any time has passed, and
    // a position above zero shows playback really moves on; events are processed while waiting,
    // for up to 20 s.
    const bool played = QTest::qWaitFor(
        [&] {
            return player.playbackState() == QMediaPlayer::PlayingState && player.position() > 0;
        },
        20000);
    // On failure the state, position and error text tell a stalled player from one that failed to
    // open the file.
    EXPECT_TRUE(played) << "state " << int(player.playbackState()) << ", position "
                        << player.position() << ", error " << player.errorString().toStdString();
    EXPECT_FALSE(controller.isShowingMessage());
    EXPECT_TRUE(controller.videoView()->isVisible());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !controller.videoView()->currentFrame().isNull(); }, 20000))
        << "frames reach the view";

    // Closing the window must pause the player, not stop it; the check waits up to 5 s.
    controller.window()->close();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return player.playbackState() == QMediaPlayer::PausedState; }, 5000))
        << "paused when the window closes";
}

} // namespace
