// The erase hand-off against a fake engine: cache, precision, empty masks, deferral and cancel.
#include "CanvasFakes.h"

#include "canvas/EraseResultCache.h"
#include "platform/foundation/Localisation.h"
#include "platform/foundation/UserDefaults.h"

using namespace canvastest;

class CanvasErase : public CanvasFixture {
protected:
    // Setting the one-time hint flag before each test keeps the hint from showing; only
    // HintIsShownOnceAfterTheFirstErase clears it. The engine answers a new 40×30 gradient, and
    // "velmar0" is the palette's method name, used below as the cache key.
    void SetUp() override
    {
        UserDefaults::standard().setBool("ShowHelpAboutErasingModesOneTime", true);
        makeCanvas(gradientPicture(40, 30));
        engine = std::make_shared<FakeEngine>();
        engine->answer = gradientPicture(40, 30);
        canvas->setEraseEngine(engine);
        owner.palette.methodName = "velmar0";
    }
    void markAndErase(int method = 0, const std::vector<Picture>& extra = {})
    {
        // The 10×10 mark at (5, 5) is its own undo step, so undo can bring back the marks and the
        // cache.
        step([&] { canvas->applyMask(maskWithRect(40, 30, QRect(5, 5, 10, 10))); });
        canvas->applyEraseWithMethod(method, extra);
    }
    bool waitForErase()
    {
        // Done once progress is inactive and stopProgress has been called at least once.
        return waitUntil([&] { return !owner.progressActive && owner.stopProgressCalls > 0; });
    }

    std::shared_ptr<FakeEngine> engine;
};

TEST_F(CanvasErase, ResultIsAppliedCachedAndTheMaskCleared)
{
    markAndErase();
    ASSERT_TRUE(waitForErase());
    EXPECT_EQ(engine->runs.load(), 1);
    EXPECT_FALSE(engine->lastWasArray);
    ASSERT_EQ(owner.setImages.size(), 1u);
    EXPECT_TRUE(owner.setImages[0] == engine->answer);
    EXPECT_TRUE(canvas->lastModifyedImage() == engine->answer);
    EXPECT_TRUE(canvas->isMaskCleared());
    const EraseResultCache& cache = canvas->eraseImagesDictionary();
    EXPECT_TRUE(cache.value("velmar0") == engine->answer);
    EXPECT_TRUE(cache.value(EraseResultCache::kOriginalImageKey) == engine->lastImages.front());
    EXPECT_EQ(engine->lastImages.front().size(), QSize(40, 30));
    EXPECT_EQ(cache.value(EraseResultCache::kMaskKey).size(), QSize(40, 30));
    EXPECT_FALSE(canvas->isMaskClear()); // the cached mask still counts
    // The palette's selected button is set once for the erase.
    EXPECT_EQ(owner.palette.selectedButtonCalls, 1);
}

TEST_F(CanvasErase, SameMethodAndPrecisionAnswersFromTheCache)
{
    markAndErase();
    ASSERT_TRUE(waitForErase());
    owner.stopProgressCalls = 0;
    canvas->applyEraseWithMethod(0, {});
    EXPECT_EQ(engine->runs.load(), 1);
    // startProgressCalls is not reset, so its 1 is the first erase's: the cached answer adds a
    // stop but no start, and no engine run.
    EXPECT_EQ(owner.startProgressCalls, 1);
    EXPECT_EQ(owner.stopProgressCalls, 1);
}

TEST_F(CanvasErase, OtherPrecisionStartsFromTheCachedSourceAndMask)
{
    markAndErase();
    ASSERT_TRUE(waitForErase());
    const Picture source = engine->lastImages.front();
    const Picture cachedMask = canvas->eraseImagesDictionary().value(EraseResultCache::kMaskKey);
    // A new method name and a new quality make the cache miss. The second run must start from the
    // cached original and mask, because the marks were cleared, and it leaves four entries: the
    // original, the mask and two results.
    owner.palette.methodName = "velmar2";
    canvas->setEraseQuality(1.0);
    engine->answer = gradientPicture(40, 30);
    owner.stopProgressCalls = 0;
    canvas->applyEraseWithMethod(0, {}); // the marks are gone, the cached mask remains
    ASSERT_TRUE(waitForErase());
    EXPECT_EQ(engine->runs.load(), 2);
    EXPECT_TRUE(engine->lastImages.front() == source);
    EXPECT_TRUE(engine->lastMask == cachedMask);
    EXPECT_EQ(engine->lastQuality, 1.0f);
    EXPECT_EQ(canvas->eraseImagesDictionary().count(), 4);
}

TEST_F(CanvasErase, ExtraSourcesUseTheArrayForm)
{
    markAndErase(1, {gradientPicture(40, 30), gradientPicture(40, 30)});
    ASSERT_TRUE(waitForErase());
    EXPECT_TRUE(engine->lastWasArray);
    // Three images: the current picture followed by the two extra ones.
    EXPECT_EQ(engine->lastImages.size(), 3u);
}

TEST_F(CanvasErase, EmptyOrTooFaintMaskIsRefusedWithAnAlert)
{
    for (const int grey : {0, 128}) { // 128: a mark whose bytes sum to 384, kept by the engine
        SCOPED_TRACE(grey);
        // Only alerts are cleared each round; the other counters stay at 0 because neither round
        // may start anything.
        alerts.clear();
        step([&] { canvas->applyMask(maskWithRect(40, 30, QRect(5, 5, 10, 10), grey)); });
        canvas->applyEraseWithMethod(0, {});
        EXPECT_EQ(alerts, QStringList{tr_key("No objects selected")});
        EXPECT_EQ(owner.startProgressCalls, 0);
        EXPECT_EQ(engine->runs.load(), 0);
    }
}

TEST_F(CanvasErase, ErasingDuringABakeIsDeferredUntilItFinishes)
{
    canvas->setMode(CIZuradEriraView::Adjust);
    canvas->setExposure(0.5);
    // The pending exposure change makes the switch to MarkForErase bake the full-size picture.
    canvas->setMode(CIZuradEriraView::MarkForErase); // starts a bake
    ASSERT_TRUE(canvas->isBakePending());
    markAndErase();
    // During the bake the erase starts only small progress and leaves a continue block.
    // FakeOwner's observer runs that block after the finish, and the block calls
    // applyEraseDrawingToolbarController, which records method 0.
    EXPECT_EQ(owner.startProgressCalls, 0);
    EXPECT_EQ(owner.startSmallProgressCalls, 1);
    ASSERT_TRUE(owner.continueBlock);
    // The marks painted during the bake make it bake once more, then the erase runs.
    ASSERT_TRUE(waitForErase());
    EXPECT_EQ(owner.eraseRequests, std::vector<int>{0});
    EXPECT_EQ(engine->runs.load(), 1);
}

TEST_F(CanvasErase, CancelLeavesEverythingAsItWas)
{
    // The engine blocks until the cancel flag becomes 1, which the test sets only after the run
    // has begun.
    engine->waitForCancel = true;
    const Picture before = canvas->lastModifyedImage();
    markAndErase();
    ASSERT_TRUE(waitUntil([&] { return engine->runs.load() == 1; }));
    canvas->setCancelInpaintFlag(1);
    ASSERT_TRUE(waitForErase());
    EXPECT_TRUE(canvas->lastModifyedImage() == before);
    EXPECT_TRUE(canvas->eraseImagesDictionary().isEmpty());
    EXPECT_FALSE(canvas->isMaskCleared());
    EXPECT_TRUE(owner.setImages.empty());
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(CanvasErase, CannotEraseShowsTheErrorAndCachesNothing)
{
    engine->status = EraseEngine::CannotErase;
    markAndErase();
    ASSERT_TRUE(waitForErase());
    // The error alert can arrive after progress stops, so it has its own wait.
    ASSERT_TRUE(waitUntil([&] { return !alerts.isEmpty(); }));
    EXPECT_EQ(alerts, QStringList{tr_key("CIZuradEriraErrorMessageInpaint")});
    EXPECT_TRUE(canvas->eraseImagesDictionary().isEmpty());
}

TEST_F(CanvasErase, HintIsShownOnceAfterTheFirstErase)
{
    UserDefaults::standard().setBool("ShowHelpAboutErasingModesOneTime", false);
    markAndErase();
    ASSERT_TRUE(waitForErase());
    ASSERT_TRUE(waitUntil([&] { return !owner.helps.isEmpty(); }));
    // The first erase with the flag cleared passes the help list to the owner, and the flag is set
    // so the help is not shown again.
    EXPECT_EQ(owner.helps.front().toMap().value("moreInfoLink").toString(), "tab2");
    EXPECT_TRUE(UserDefaults::standard().boolValue("ShowHelpAboutErasingModesOneTime"));
}

TEST_F(CanvasErase, UndoRestoresTheCache)
{
    markAndErase();
    ASSERT_TRUE(waitForErase());
    // After the cache is emptied, undoing the erase step brings the "velmar0" entry back.
    canvas->resetEraseDictionary();
    EXPECT_TRUE(canvas->eraseImagesDictionary().isEmpty());
    undo.undo();
    EXPECT_TRUE(canvas->eraseImagesDictionary().contains("velmar0"));
}
