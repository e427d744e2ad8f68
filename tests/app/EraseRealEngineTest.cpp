// Erasing from the window with the real engine, through the palette: a marked object erased
// with method 1 becomes the current image in one undo step, and undo brings it back; at highest
// precision a Cancel once the progress has reached 10 % ends the run at once, unfinished, with
// nothing changed. The deadline only guards against a hang.
#include "EraseWindowFixture.h"

#include "canvas/ImageProcessorEngine.h"

#include <atomic>

using namespace erasewindow;

namespace {

// The real engine, with the percents the window was told and the status of the last run.
class WatchedEngine : public ImageProcessorEngine {
public:
    void setDelegate(ProgressHandler progress) override
    {
        ImageProcessorEngine::setDelegate([this, progress = std::move(progress)](double percent) {
            lastPercent = percent;
            progress(percent);
        });
    }
    Picture inpaintImage(const Picture& image, const Picture& mask, int method, float quality,
                         int* status, std::uint8_t* cancelFlag) override
    {
        const Picture result =
            ImageProcessorEngine::inpaintImage(image, mask, method, quality, status, cancelFlag);
        lastStatus = *status;
        return result;
    }

    double lastPercent = -1; // main thread
    std::atomic<int> lastStatus = -1;
};

class EraseRealEngine : public EraseWindowFixture {
protected:
    void openCoffee()
    {
        launch();
        openFile(dataFile("coffee.png"));
        canvas()->setEraseEngine(engine);
        mark(QRect(280, 180, 40, 30));
    }
    // Opens the photo, marks the object and presses Erase at the precision; remembers the photo
    // and the undo steps from before.
    void eraseAtPrecision(long tag)
    {
        openCoffee();
        palette().eraseQualitySegmentClicked(tag);
        before = window().image();
        steps = undoSteps();
        erase();
    }

    Picture before;
    int steps = 0;

    std::shared_ptr<WatchedEngine> engine = std::make_shared<WatchedEngine>();
};

TEST_F(EraseRealEngine, AnErasedObjectIsOneUndoStep)
{
    eraseAtPrecision(0);
    ASSERT_TRUE(eraseEnded());
    EXPECT_EQ(engine->lastStatus.load(), EraseEngine::Done);
    EXPECT_NE(window().image(), before);
    EXPECT_EQ(window().image().size(), before.size());
    EXPECT_EQ(canvas()->lastModifyedImage(), window().image());
    EXPECT_TRUE(canvas()->isMaskCleared());
    EXPECT_EQ(window().progressViewController(), nullptr);
    EXPECT_TRUE(waitFor([&] { return !window().currentDialog(); }));
    EXPECT_EQ(undoSteps(), steps + 1);

    undo().undo();
    EXPECT_EQ(window().image(), before);
    EXPECT_FALSE(canvas()->isMaskCleared()) << "the marks come back with the object";
}

TEST_F(EraseRealEngine, CancelStopsAHighestPrecisionRunAtOnce)
{
    eraseAtPrecision(2);
    ASSERT_TRUE(waitFor([&] { return engine->lastPercent >= 10; }));
    cancel();
    ASSERT_TRUE(eraseEnded());
    EXPECT_EQ(engine->lastStatus.load(), EraseEngine::Cancelled);
    EXPECT_LT(engine->lastPercent, 100);
    EXPECT_EQ(window().image(), before);
    EXPECT_EQ(undoSteps(), steps);
    EXPECT_TRUE(canvas()->isEnabled());
    EXPECT_FALSE(canvas()->isMaskCleared());
}

} // namespace
