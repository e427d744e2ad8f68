// Erasing real photos through the front end: each method fills a marked square from its
// surroundings, progress reaches the delegate on the main thread in order, and cancelling stops
// the run.
#include "engine/frontend/ImageProcessor.h"
#include "platform/foundation/Dispatch.h"
#include "platform/image/ImageSource.h"

#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <cmath>
#include <thread>

namespace {

// The hole: a square in the grass-free wall area of the cat photo, painted magenta on the photo
// so that any pixel left unfilled stands out.
constexpr int holeX = 40, holeY = 40, holeSide = 24;

bool inHole(int x, int y)
{
    return x >= holeX && x < holeX + holeSide && y >= holeY && y < holeY + holeSide;
}

Picture photo()
{
    static const Picture chelsea =
        ImageSource(QString::fromStdString(testsupport::dataFile("chelsea.png").string()))
            .createImage();
    return chelsea;
}

// A copy of the photo with the hole painted magenta, and the mask marking it white.
std::pair<Picture, Picture> photoAndMask()
{
    const Picture original = photo();
    std::vector<std::uint8_t> painted(original.bits(),
                                      original.bits() + original.bytesPerRow() * original.height());
    std::vector<std::uint8_t> mask(painted.size(), 0);
    for (int y = 0; y < original.height(); ++y)
        for (int x = 0; x < original.width(); ++x) {
            const std::size_t at = y * original.bytesPerRow() + std::size_t(x) * 4;
            mask[at + 3] = 255;
            if (!inHole(x, y))
                continue;
            painted[at] = 255, painted[at + 1] = 0, painted[at + 2] = 255;
            mask[at] = mask[at + 1] = mask[at + 2] = 255;
        }
    return {
        Picture::fromPixels(original.width(), original.height(), 8, painted,
                            original.bytesPerRow()),
        Picture::fromPixels(original.width(), original.height(), 8, mask, original.bytesPerRow())};
}

bool isMagenta(const std::uint8_t* pixel)
{
    return pixel[0] > 200 && pixel[1] < 60 && pixel[2] > 200;
}

class RecordingDelegate : public ImageProcessorDelegate {
public:
    void updateProgress(double percent) override
    {
        percents.push_back(percent);
        allOnMainThread = allOnMainThread && Dispatch::isMainThread();
    }
    std::vector<double> percents;
    bool allOnMainThread = true;
};

// Runs the erase on a worker thread while the main thread handles its events, as the canvas does.
Picture eraseInBackground(const Picture& image, const Picture& mask, int method, int& status,
                          unsigned char* cancel = nullptr)
{
    std::atomic<bool> finished = false;
    Picture result;
    std::thread worker([&] {
        result =
            ImageProcessor::instance().inpaintImage(image, mask, method, 0.0f, &status, cancel);
        finished = true;
    });
    while (!finished)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    QCoreApplication::processEvents(); // progress posted just before the end
    return result;
}

} // namespace

TEST(ImageProcessor, ErasesARealPhotoWithEachMethod)
{
    const auto [painted, mask] = photoAndMask();
    for (const int method : {0, 1, 2}) {
        SCOPED_TRACE(method);
        int status = -1;
        const Picture result = eraseInBackground(painted, mask, method, status);
        ASSERT_EQ(status, ImageProcessor::kStatusDone);
        ASSERT_EQ(result.size(), painted.size());
        ASSERT_EQ(result.bitsPerComponent(), 8);
        int magenta = 0, changedOutside = 0, opaque = 0;
        for (int y = 0; y < result.height(); ++y)
            for (int x = 0; x < result.width(); ++x) {
                const std::uint8_t* got = result.row<std::uint8_t>(y) + x * 4;
                const std::uint8_t* was = painted.row<std::uint8_t>(y) + x * 4;
                const int difference = std::abs(got[0] - was[0]) + std::abs(got[1] - was[1]) +
                                       std::abs(got[2] - was[2]);
                opaque += got[3] == 255;
                if (inHole(x, y))
                    magenta += isMagenta(got);
                else
                    changedOutside += difference != 0;
            }
        EXPECT_EQ(opaque, result.width() * result.height());
        EXPECT_EQ(magenta, 0);
        EXPECT_EQ(changedOutside, 0);
    }
}

TEST(ImageProcessor, ProgressReachesTheDelegateOnTheMainThreadInOrder)
{
    const auto [painted, mask] = photoAndMask();
    RecordingDelegate delegate;
    ImageProcessor::instance().setDelegate(&delegate);
    int status = -1;
    eraseInBackground(painted, mask, 1, status);
    ImageProcessor::instance().setDelegate(nullptr);

    ASSERT_EQ(status, ImageProcessor::kStatusDone);
    ASSERT_FALSE(delegate.percents.empty());
    EXPECT_TRUE(delegate.allOnMainThread);
    EXPECT_TRUE(std::is_sorted(delegate.percents.begin(), delegate.percents.end()));
    for (const double percent : delegate.percents) {
        EXPECT_GE(percent, 0.0);
        EXPECT_LE(percent, 100.0);
    }
}

TEST(ImageProcessor, CancelFlagStopsTheErase)
{
    const auto [painted, mask] = photoAndMask();
    unsigned char cancel = 1;
    int status = -1;
    const Picture result = eraseInBackground(painted, mask, 1, status, &cancel);
    EXPECT_EQ(status, ImageProcessor::kStatusCancelled);
    EXPECT_TRUE(result.isNull());
}

TEST(ImageProcessor, SharedInstanceIsOne)
{
    EXPECT_EQ(&ImageProcessor::instance(), &ImageProcessor::instance());
}
