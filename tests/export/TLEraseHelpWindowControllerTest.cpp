// The erase-tips window: each topic closes it and hands its movie to the delegate; the close
// button hands over nothing.
#include "export/TLEraseHelpWindowController.h"

#include "export/HelpVideoNames.h"
#include "kit/KitTestSupport.h"
#include "kit/TLButton.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Records every close the controller reports, in order, so a test can check how many came and what
// each one carried.
class TopicRecorder : public TLEraseHelpWindowControllerDelegate {
public:
    // Keeps the modal flag and the movie name as given; the controller argument is ignored because
    // each test drives a single controller.
    void tlEraseHelpWindowControllerClose(TLEraseHelpWindowController*, bool modal,
                                          const std::optional<QString>& videoName) override
    {
        calls.push_back({modal, videoName});
    }
    // One reported close; a videoName of nullopt means the window closed without a topic being
    // picked.
    struct Call {
        bool modal;
        std::optional<QString> videoName;
    };
    std::vector<Call> calls;
};

TEST(TLEraseHelpWindowControllerTest, EachTopicClosesTheWindowWithItsMovie)
{
    // The expected movie for each topic button, in button order; the size check below ties this
    // list to the number of buttons.
    const QString movies[] = {
        TLRemoveUnwantedObjectTutorialHelpVideo,   TLRemoveMultipleObjectsHelpVideo,
        TLRemoveObjectsusing2algorithmsHelpVideo,  TLRemoveskinimperfecttionsHelpVideo,
        TLWatermarksRemovalVideoTutorialHelpVideo, TLWiresRetouchTutorialHelpVideo};
    TLEraseHelpWindowController controller;
    TopicRecorder palette;
    controller.setDelegate(&palette);
    // Builds the window so that topicButtons() is filled before its size is compared.
    controller.window();
    ASSERT_EQ(controller.topicButtons().size(), std::size(movies));
    for (std::size_t topic = 0; topic < std::size(movies); ++topic) {
        // Shown again on every pass because the previous click hid the window.
        controller.showWindow();
        ASSERT_TRUE(kittest::showAndWait(*controller.window()));
        // Calling window() first builds the window, so topicButtons() is filled before its size is
        // compared with the number of movies.
        controller.topicButtons()[topic]->initialize();
        QTest::mouseClick(controller.topicButtons()[topic], Qt::LeftButton);
        // Exactly one new call per click: after topic n there are n+1 calls, so a click that
        // reports twice or not at all stops the loop here.
        ASSERT_EQ(palette.calls.size(), topic + 1);
        EXPECT_EQ(palette.calls.back().videoName, movies[topic]) << topic;
        EXPECT_TRUE(palette.calls.back().modal);
        EXPECT_FALSE(controller.window()->isVisible()) << topic;
    }
}

TEST(TLEraseHelpWindowControllerTest, TheCloseButtonHandsOverNoMovie)
{
    TLEraseHelpWindowController controller;
    TopicRecorder palette;
    controller.setDelegate(&palette);
    controller.showWindow();
    // Closing the window itself rather than clicking a topic must still report exactly one close
    // to the delegate.
    controller.window()->close();
    ASSERT_EQ(palette.calls.size(), 1u);
    EXPECT_EQ(palette.calls.front().videoName, std::nullopt);
    EXPECT_FALSE(controller.window()->isVisible());
    controller.showWindow();
    EXPECT_TRUE(controller.window()->isVisible()) << "the window comes back on request";
}

} // namespace
