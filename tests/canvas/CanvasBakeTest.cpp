// Full-size bakes and picture undo through snapshot files.
#include "CanvasFakes.h"

#include "platform/foundation/NotificationCenter.h"

#include <QDir>

#include <cstring>

using namespace canvastest;

// The fixture counts posts of kDidFinishGeneratingNotification in finished; the observer is
// registered while the fixture is built, before makeCanvas, so every bake that finishes during a
// test is counted, and the token is kept as a member for the fixture's lifetime.
class CanvasBake : public CanvasFixture {
protected:
    int finished = 0;
    ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        CIZuradEriraView::kDidFinishGeneratingNotification, nullptr,
        [this](const Notification&) { ++finished; });
};

TEST_F(CanvasBake, RequestsDuringABakeCollapseIntoOne)
{
    makeCanvas(gradientPicture(64, 48));
    canvas->setMode(CIZuradEriraView::Adjust);
    canvas->setExposure(0.5);
    canvas->fastSaveCurrentStateWithProgress(true);
    EXPECT_TRUE(canvas->isBakePending());
    // While the first bake is pending, the full-size result is still null.
    EXPECT_TRUE(canvas->fastResultImageFullSize(true).isNull());
    // More changes and two more requests while the first bake runs.
    canvas->setExposure(1.0);
    canvas->fastSaveCurrentStateWithProgress(true);
    canvas->fastSaveCurrentStateWithProgress(true);
    ASSERT_TRUE(waitUntil([&] { return finished > 0 && !canvas->isBakePending(); }));
    // A predicate that never holds makes waitUntil pump the event loop for 100 ms, which gives a
    // second finish notification time to arrive if the three requests had not collapsed into one
    // bake.
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(canvas->haveChanges());
    EXPECT_FALSE(canvas->fastResultImageFullSize(true).isNull());
    // Three requests give exactly one small-progress stop.
    EXPECT_EQ(owner.stopSmallProgressCalls, 1);
}

// A stroke starts with setDrawing(true) before the bake ends, so the test expects the bake's
// result to be dropped: no finish notification, the original picture kept and
// needProgressAfterUndo set.
TEST_F(CanvasBake, BakeFinishingDuringAStrokeIsDropped)
{
    const Picture picture = gradientPicture(32, 32);
    makeCanvas(picture);
    canvas->setMode(CIZuradEriraView::Adjust);
    canvas->setExposure(0.5);
    canvas->fastSaveCurrentStateWithProgress(false);
    canvas->setDrawing(true);
    ASSERT_TRUE(waitUntil([&] { return !canvas->isBakePending(); }));
    EXPECT_TRUE(canvas->needProgressAfterUndo());
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(canvas->lastModifyedImage() == picture);
}

TEST_F(CanvasBake, NewPictureWhileABakeIsQueuedDoesNotStick)
{
    makeCanvas(gradientPicture(32, 32));
    canvas->setMode(CIZuradEriraView::Adjust);
    canvas->setExposure(0.5);
    canvas->fastSaveCurrentStateWithProgress(true);
    const Picture other = gradientPicture(32, 32, 16);
    canvas->applyNewImage(other);
    // applyNewImage clears the pending bake at once, and the later finish must not put the
    // exposure result back over other.
    EXPECT_FALSE(canvas->isBakePending());
    // The result is ignored: if no notification comes within the default 5 s, the checks below
    // still run.
    waitUntil([&] { return finished > 0; });
    EXPECT_TRUE(canvas->lastModifyedImage() == other);
    EXPECT_FALSE(canvas->fastResultImageFullSize(true).isNull());
}

TEST_F(CanvasBake, UndoRestoresPicturesFromSnapshotsBitExact)
{
    // Each depth (8, 16 and 32) goes through undo and redo, which read the pictures back from
    // snapshot files in the scratch folder, and sameBits then compares the pictures byte for byte.
    for (const int depth : {8, 16, 32}) {
        SCOPED_TRACE(depth);
        const Picture first = gradientPicture(24, 16, depth);
        makeCanvas(first);
        const Picture second = gradientPicture(24, 16, depth);
        step([&] { canvas->applyNewImage(second); });
        // Lets the step's background work finish before undo reads the snapshots.
        canvas->waitForBackgroundWork();
        undo.undo();
        EXPECT_TRUE(sameBits(canvas->lastModifyedImage(), first));
        undo.redo();
        EXPECT_TRUE(sameBits(canvas->lastModifyedImage(), second));
        canvas->waitForBackgroundWork();
        // Each round waits for background work, drops the canvas and empties the undo stack, so
        // the next depth starts with a new canvas and no steps.
        canvas.reset();
        undo.removeAllActions();
    }
}

TEST_F(CanvasBake, SnapshotsOfDroppedStepsAreDeleted)
{
    // With two undo levels, five steps leave two held, so 1 + 2 = 3 files are expected.
    makeCanvas(gradientPicture(8, 8));
    undo.setLevelsOfUndo(2);
    for (int i = 0; i < 5; ++i)
        step([&] { canvas->applyNewImage(gradientPicture(8, 8)); });
    canvas->waitForBackgroundWork();
    // The current picture's snapshot and one per undo step that is still held.
    EXPECT_EQ(QDir(QString::fromStdString(scratch.path().string())).entryList(QDir::Files).size(),
              3);
}

TEST_F(CanvasBake, SameImageTwiceRegistersOneStep)
{
    const Picture picture = gradientPicture(8, 8);
    // Both pictures come from the same call, yet the first apply registers a step; only the
    // repeated apply of picture adds none, so undoCount is 1.
    makeCanvas(gradientPicture(8, 8));
    step([&] { canvas->applyNewImage(picture); });
    step([&] { canvas->applyNewImage(picture); });
    EXPECT_EQ(undo.undoCount(), 1);
}
