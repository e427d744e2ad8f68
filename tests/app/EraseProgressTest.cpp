// The erase progress of the main window with an engine the test holds: the pane comes on the
// next turn with the canvas disabled; Cancel tells the method buttons, sets the canvas's flag
// and leaves the pane up until the run really ends, whose late result is not applied; a Cancel
// before the engine starts still cancels; the end of a run closes only the dialog it opened, also
// when its canvas went with its photo; the review request's answer; and the small spinner.
#include "EraseWindowFixture.h"

#include "app/LaunchDefaults.h"
#include "kit/TLDisablingView.h"

using namespace erasewindow;

namespace {

class EraseProgress : public EraseWindowFixture {
protected:
    void openMarkedPhoto()
    {
        openPhoto(canvastest::gradientPicture(60, 40));
        engine->answer = canvastest::gradientPicture(60, 40, 16).convertedToDepth(8);
        mark(QRect(10, 10, 12, 8));
    }
    bool paneShows() { return window().currentDialog() && window().currentDialog()->isShown(); }
};

TEST_F(EraseProgress, ThePaneComesOnTheNextTurnAndStaysUntilTheRunEnds)
{
    openMarkedPhoto();
    const Picture before = window().image();
    const int steps = undoSteps();
    engine->held = true;
    erase();
    EXPECT_TRUE(window().progressIsActive());
    EXPECT_FALSE(canvas()->isEnabled());
    EXPECT_FALSE(paneShows()) << "shown on the next turn, once the canvas has asked for it";
    ASSERT_TRUE(waitFor([&] { return paneShows() && engine->runs.load() == 1; }));

    cancel();
    EXPECT_FALSE(window().progressViewController()->cancelButton()->isEnabled());
    EXPECT_EQ(canvas()->cancelInpaintFlag(), 1);
    // The engine has not ended yet: the pane stays, the canvas stays disabled.
    QTest::qWait(50);
    EXPECT_TRUE(window().progressIsActive());
    EXPECT_TRUE(paneShows());
    EXPECT_FALSE(canvas()->isEnabled());

    // The engine ends with its result after all: it came after Cancel and is not applied.
    engine->held = false;
    ASSERT_TRUE(eraseEnded());
    EXPECT_TRUE(waitFor([&] { return !window().currentDialog(); }));
    EXPECT_TRUE(canvas()->isEnabled());
    EXPECT_EQ(window().image(), before);
    EXPECT_EQ(undoSteps(), steps) << "a cancelled run changes nothing";
    EXPECT_FALSE(canvas()->isMaskCleared()) << "the marks stay for the next try";
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(EraseProgress, CancelTellsTheMethodButtonsWhetherAResultIsShown)
{
    openMarkedPhoto();
    // No result yet: the method buttons lose their selection, then show the selected one again.
    engine->waitForCancel = true;
    erase();
    ASSERT_TRUE(waitFor([&] { return engine->runs.load() == 1; }));
    log.entries.clear();
    cancel();
    ASSERT_TRUE(eraseEnded());
    EXPECT_EQ(log.entries, QStringList({"kUnselectMethodButtons", "kValidateMethodButtons"}));

    // With a result for these marks, Cancel of another method's run keeps the Erase state.
    engine->waitForCancel = false;
    erase();
    ASSERT_TRUE(eraseEnded());
    ASSERT_EQ(canvas()->eraseImagesDictionary().count(), 3);
    engine->waitForCancel = true;
    QTest::mouseClick(paletteButton("eraseMethod1Button"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return engine->runs.load() == 3; }));
    log.entries.clear();
    cancel();
    ASSERT_TRUE(eraseEnded());
    EXPECT_EQ(log.entries, QStringList({"kValidateMethodButtons"}));
    EXPECT_EQ(palette().selectedMethodName(), "dorvish1") << "the method whose result shows";
}

TEST_F(EraseProgress, ACancelBeforeTheEngineStartsEndsTheRun)
{
    openMarkedPhoto();
    const Picture before = window().image();
    engine->held = true; // a run that started would wait here
    erase();
    cancel(); // the canvas has not rendered the mask nor started the engine yet
    const bool ended = eraseEnded();
    engine->held = false;
    ASSERT_TRUE(ended);
    EXPECT_EQ(engine->runs.load(), 0);
    EXPECT_EQ(window().image(), before);
    EXPECT_TRUE(canvas()->isEnabled());
    EXPECT_FALSE(canvas()->isMaskCleared()) << "the marks stay for the next try";
}

TEST_F(EraseProgress, TheEndOfARunClosesOnlyItsOwnDialog)
{
    openMarkedPhoto();
    // No run (a cached result shows at once): another dialog of the window stays up.
    window().showResizingNotice();
    QKDialog* notice = window().currentDialog();
    window().stopProgress();
    EXPECT_EQ(window().currentDialog(), notice);
    EXPECT_TRUE(notice->isShown());
    window().hideCurrentDialog();

    // A cancelled run whose dialog another one replaced (a large photo being opened) leaves
    // that one up when it ends.
    engine->held = true;
    erase();
    ASSERT_TRUE(waitFor([&] { return paneShows() && engine->runs.load() == 1; }));
    cancel();
    window().showResizingNotice();
    notice = window().currentDialog();
    engine->held = false;
    ASSERT_TRUE(eraseEnded());
    EXPECT_EQ(window().currentDialog(), notice);
    EXPECT_TRUE(notice->isShown());
}

TEST_F(EraseProgress, ARunWhosePhotoWasReplacedStillEnds)
{
    openMarkedPhoto();
    engine->held = true;
    erase();
    ASSERT_TRUE(waitFor([&] { return engine->runs.load() == 1; }));
    QPointer<CIZuradEriraView> old = canvas();
    window().continueOpenImage(canvastest::gradientPicture(30, 20));
    ASSERT_TRUE(old.isNull());
    engine->held = false;
    ASSERT_TRUE(eraseEnded()) << "the pane would block every later erase";
    EXPECT_TRUE(waitFor([&] { return !window().currentDialog(); }));
    EXPECT_EQ(window().image().size(), QSize(30, 20));
}

TEST_F(EraseProgress, TheReviewRequestsAnswerClosesIt)
{
    struct Case {
        const char* name;
        bool declined;
        bool neverAgain;
    };
    const Case cases[] = {{"declined for good", true, true}, {"reviewed or later", false, false}};
    openMarkedPhoto();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        defaults->removeObject(LaunchDefaults::kNeverShowReviewKey);
        QPointer<QWidget> review = new QWidget(window().contentView());
        window().setReviewAppViewController(review);
        window().setDisabledInteractions(true);
        canvas()->setEnabled(false);

        window().modalViewControllerDidFinish(review.data(), c.declined);
        EXPECT_EQ(window().reviewAppViewController(), nullptr);
        EXPECT_TRUE(review->isHidden());
        // Deleted once its own click has returned to the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(review.isNull());
        EXPECT_FALSE(window().isDisabledInteraction());
        EXPECT_TRUE(canvas()->isEnabled());
        EXPECT_EQ(defaults->boolValue(LaunchDefaults::kNeverShowReviewKey), c.neverAgain);
    }
}

TEST_F(EraseProgress, TheSmallSpinnerStartedTwiceStopsAtOnce)
{
    launch();
    window().startSmallProgress();
    window().startSmallProgress();
    EXPECT_TRUE(window().isShowedSmallProgress());
    EXPECT_TRUE(window().isDisabledInteraction());
    window().stopSmallProgress();
    EXPECT_FALSE(window().isShowedSmallProgress());
    EXPECT_FALSE(window().isDisabledInteraction());
}

} // namespace
