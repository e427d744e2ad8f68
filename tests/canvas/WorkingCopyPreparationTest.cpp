// The working copy of a large picture made off the main thread: the nearest-pixel stand-in, the
// filtered copy taking its place, and copies dropped when the canvas moved on meanwhile.
#include "CanvasFakes.h"

#include "canvas/CanvasGraph.h"
#include "canvas/WorkingCopyPreparation.h"
#include "platform/foundation/Dispatch.h"

#include <cstring>
#include <vector>

using namespace canvastest;

namespace {

// Over the budget, so the canvas paints on a reduced copy.
constexpr int kLargeWidth = 2400;
// 2400 x 1000 is 2,400,000 pixels, over the 2,000,000-pixel budget, so these pictures always get a
// reduced working copy.
constexpr int kLargeHeight = 1000;

// Every pixel says where it came from: x in red, y in green.
Picture placePicture(int width, int height, int depth, std::size_t padding)
{
    // Red and green identify a pixel only while x and y stay below 256, which is why the sampling
    // table uses tiny sizes.
    QImage image(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor(x, y, 200));
    const Picture tight = Picture::fromQImage(image, depth);
    // Padding bytes follow each row, so the sampler has to step by bytes per row and not by width
    // times pixel size.
    const std::size_t rowBytes = tight.bytesPerRow() + padding;
    std::vector<std::uint8_t> pixels(rowBytes * height);
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + rowBytes * y, tight.scanLine(y), tight.bytesPerRow());
    return Picture::fromPixels(width, height, depth, std::move(pixels), rowBytes);
}

bool samePixel(const Picture& a, int ax, int ay, const Picture& b, int bx, int by)
{
    const int bytes = a.bytesPerPixel();
    // Compares one pixel's bytes at the picture's own depth, so any change to a component shows.
    return std::memcmp(a.scanLine(ay) + ax * bytes, b.scanLine(by) + bx * bytes, bytes) == 0;
}

// The working copy as the canvas must end up with it: the box-filtered render.
Picture filteredCopy(const CIZuradEriraView& canvas)
{
    // The reference result is the original reduced by the canvas's scale factor, then rendered at
    // the canvas's depth and colour space.
    return CanvasGraph::render(
        CanvasGraph::workingCopy(canvas.originalImage(), canvas.scaleFactorFromOriginal()),
        canvas.bitsPerComponent(), canvas.colorSpace());
}

Picture rendered(const ci::Image& image, int depth)
{
    return CanvasGraph::render(image, depth, ColorSpace());
}

// Lets every copy on its way come back to the main thread.
void settle()
{
    // Background queues are drained first, then processEvents delivers whatever they posted back
    // to the main thread.
    Dispatch::waitForGlobalQueues();
    QCoreApplication::processEvents();
}

} // namespace

TEST(WorkingCopyNearestSample, TakesThePixelUnderEachTargetCentre)
{
    struct Row {
        QSize source;
        QSize target;
        int depth;
        std::size_t padding;
        std::vector<int> columns; // source column of each target column
        std::vector<int> rows;    // source row of each target row
    };
    // The source columns and rows follow floor((t + 0.5) * source / target). For 9 to 3 that gives
    // 1.5, 4.5 and 7.5, so 1, 4 and 7. For 4 to 3 it gives 0, 2 and 3.33, so 0, 2 and 3. For 2 to
    // 4 it gives 0, 0, 1 and 1.
    const Row rows[] = {
        {{9, 6}, {3, 2}, 8, 0, {1, 4, 7}, {1, 4}},
        {{4, 1}, {3, 1}, 8, 12, {0, 2, 3}, {0}},
        {{5, 5}, {5, 5}, 16, 8, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}},
        {{7, 3}, {2, 3}, 32, 16, {1, 5}, {0, 1, 2}},
        {{2, 2}, {4, 1}, 16, 0, {0, 0, 1, 1}, {1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << row.source.width() << "x" << row.source.height() << " to "
                     << row.target.width() << "x" << row.target.height() << " at " << row.depth);
        const Picture source =
            placePicture(row.source.width(), row.source.height(), row.depth, row.padding);
        const Picture sample = WorkingCopyPreparation::nearestSample(source, row.target);
        ASSERT_EQ(sample.size(), row.target);
        EXPECT_EQ(sample.bitsPerComponent(), row.depth);
        for (int y = 0; y < row.target.height(); ++y)
            for (int x = 0; x < row.target.width(); ++x)
                EXPECT_TRUE(samePixel(sample, x, y, source, row.columns[x], row.rows[y]))
                    << x << "," << y;
    }
    // A null source or a target with no width gives a null sample.
    EXPECT_TRUE(WorkingCopyPreparation::nearestSample(Picture(), {3, 3}).isNull());
    EXPECT_TRUE(WorkingCopyPreparation::nearestSample(placePicture(3, 3, 8, 0), {0, 3}).isNull());
}

class CanvasWorkingCopy : public CanvasFixture {};

TEST_F(CanvasWorkingCopy, AStandInOfTheSameSizeIsShownUntilTheFilteredCopyArrives)
{
    makeCanvas(gradientPicture(kLargeWidth, kLargeHeight, 16));
    ASSERT_TRUE(canvas->isPreparingWorkingImage());
    const Picture expected = filteredCopy(*canvas);
    const ci::Image standIn = canvas->workingImage();
    EXPECT_EQ(standIn.extent(), ci::Rect(0, 0, expected.width(), expected.height()));
    EXPECT_EQ(canvas->mask().extent(), standIn.extent())
        << "the mask is laid out for the working size";

    ASSERT_TRUE(waitUntil([&] { return !canvas->isPreparingWorkingImage(); }));
    EXPECT_FALSE(canvas->workingImage() == standIn);
    EXPECT_TRUE(sameBits(rendered(canvas->workingImage(), 16), expected));
    EXPECT_TRUE(sameBits(rendered(canvas->displayedImage(), 16), expected))
        << "the canvas shows it";
}

TEST_F(CanvasWorkingCopy, ACopyForWhatTheCanvasNoLongerShowsIsDropped)
{
    struct Row {
        const char* meanwhile;
        std::function<void()> change;
        // The working image the canvas must end with.
        std::function<Picture()> expected;
    };
    // Declared outside the rows, so the third row's expected result can read the image that row's
    // change put in.
    ci::Image bakedWorking;
    const Row rows[] = {
        {"a small picture", [&] { step([&] { canvas->applyNewImage(gradientPicture(64, 48)); }); },
         [&] { return rendered(canvas->originalImage(), 8); }},
        {"another large picture",
         [&] { step([&] { canvas->applyNewImage(gradientPicture(kLargeHeight, kLargeWidth)); }); },
         [&] { return filteredCopy(*canvas); }},
        {"a bake's working image",
         [&] {
             bakedWorking = ci::Image::fromPicture(gradientPicture(30, 20));
             canvas->updateCurrentImageWithImageA(bakedWorking, canvas->originalImage());
         },
         [&] { return rendered(bakedWorking, 8); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.meanwhile);
        makeCanvas(gradientPicture(kLargeWidth, kLargeHeight));
        ASSERT_TRUE(canvas->isPreparingWorkingImage());
        // The render has begun before the change, so the change lands while a copy is in flight.
        QCoreApplication::processEvents(); // its render starts
        row.change();
        // The first settle brings back the in-flight copy; the wait then covers any new
        // preparation, and the second settle delivers its result.
        settle();
        ASSERT_TRUE(waitUntil([&] { return !canvas->isPreparingWorkingImage(); }));
        settle();
        EXPECT_TRUE(sameBits(rendered(canvas->workingImage(), 8), row.expected()));
        // TearDown is called by hand, so each row starts from a new canvas.
        TearDown();
    }
}

TEST_F(CanvasWorkingCopy, UndoBringsBackThePictureWithItsOwnWorkingCopy)
{
    const Picture large = gradientPicture(kLargeWidth, kLargeHeight);
    makeCanvas(large);
    ASSERT_TRUE(waitUntil([&] { return !canvas->isPreparingWorkingImage(); }));
    const Picture largeWorking = filteredCopy(*canvas);
    step([&] { canvas->applyNewImage(gradientPicture(300, 200)); });
    // The small picture's background work ends before the undo, so only the restored picture's
    // preparation is pending.
    canvas->waitForBackgroundWork();
    undo.undo();
    // Undo restores the large original itself, and a new working copy is then prepared for it.
    EXPECT_TRUE(sameBits(canvas->lastModifyedImage(), large));
    ASSERT_TRUE(waitUntil([&] { return !canvas->isPreparingWorkingImage(); }));
    EXPECT_TRUE(sameBits(rendered(canvas->workingImage(), 8), largeWorking));
}

TEST_F(CanvasWorkingCopy, ACanvasGoneBeforeItsCopyArrivesTakesNothing)
{
    makeCanvas(gradientPicture(kLargeWidth, kLargeHeight));
    ASSERT_TRUE(canvas->isPreparingWorkingImage());
    QCoreApplication::processEvents(); // its render starts
    // Waiting here lets the render finish before the canvas is destroyed, so its result can only
    // arrive afterwards.
    canvas->waitForBackgroundWork();
    canvas.reset();
    // Delivers the late copy with no canvas left; the test passes if nothing crashes.
    settle();
    SUCCEED() << "the late copy found no canvas";
}
