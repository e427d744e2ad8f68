#pragma once
// Fakes for canvas tests: an owner and a palette that record what the canvas asks of them, an
// erase engine that answers at once, and a helper that runs the event loop until a condition.
#include "canvas/CIZuradEriraView.h"
#include "canvas/CanvasOwner.h"
#include "canvas/CanvasPalette.h"
#include "canvas/EraseEngine.h"
#include "canvas/SnapshotStore.h"
#include "canvas/SnapshotTiff.h"
#include "platform/ci/Image.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoManager.h"
#include "support/TestData.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QThread>

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>

namespace canvastest {

// Runs the event loop until pred holds or the time is up; answers pred.
inline bool waitUntil(const std::function<bool()>& pred, int milliseconds = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!pred() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return pred();
}

class FakePalette : public CanvasPalette {
public:
    QString methodName;
    int selectedButtonCalls = 0;
    int eraseQualityCalls = 0;
    int resetCalls = 0;
    double lastBrushSize = -1;

    QString selectedMethodName() const override { return methodName; }
    void setSelectedButton() override { ++selectedButtonCalls; }
    void setEraseQuality() override { ++eraseQualityCalls; }
    void resetButtonClick() override { ++resetCalls; }
    void setBrushSize(double size) override { lastBrushSize = size; }
    unsigned selectedTabIndex() const override { return 0; }
};

class FakeOwner : public CanvasOwner {
public:
    CIZuradEriraView* canvas = nullptr;
    FakePalette palette;
    QObject object;
    bool progressActive = false;
    int startProgressCalls = 0;
    int stopProgressCalls = 0;
    int startSmallProgressCalls = 0;
    int stopSmallProgressCalls = 0;
    std::function<void()> continueBlock;
    std::vector<Picture> setImages;
    std::vector<int> eraseRequests;
    QVariantList helps;

    FakeOwner()
    {
        // As the main window does: the continue block runs once when the full-size picture is
        // ready.
        NotificationCenter::defaultCenter().addObserver(
            &object, CIZuradEriraView::kDidFinishGeneratingNotification, nullptr,
            [this](const Notification&) {
                if (!continueBlock)
                    return;
                stopSmallProgress();
                auto block = std::move(continueBlock);
                continueBlock = nullptr;
                block();
            });
    }

    QObject* ownerObject() override { return &object; }
    bool progressIsActive() const override { return progressActive; }
    void startProgress() override
    {
        ++startProgressCalls;
        progressActive = true;
    }
    void stopProgress() override
    {
        ++stopProgressCalls;
        progressActive = false;
    }
    void updateProgress(double) override {}
    void startSmallProgress() override { ++startSmallProgressCalls; }
    void stopSmallProgress() override { ++stopSmallProgressCalls; }
    void setContinueAfterApplyingBlock(std::function<void()> block) override
    {
        continueBlock = std::move(block);
    }
    void applyEraseDrawingToolbarController(CanvasPalette*, int method) override
    {
        eraseRequests.push_back(method);
        if (canvas)
            canvas->applyEraseWithMethod(method, {});
    }
    void _setImage(const Picture& image, bool) override { setImages.push_back(image); }
    void applyMask(const ci::Image& mask) override
    {
        if (canvas)
            canvas->applyMask(mask);
    }
    CanvasPalette* drawingToolbar() const override { return const_cast<FakePalette*>(&palette); }
    void fastHelpClick(const QVariantList& list) override { helps = list; }
    bool validateMoveButton() override { return true; }
};

// Answers with a fixed picture and status, recording what it was given.
class FakeEngine : public EraseEngine {
public:
    Picture answer;
    int status = Done;
    std::atomic<int> runs = 0;
    std::mutex mutex;
    std::vector<Picture> lastImages;
    Picture lastMask;
    float lastQuality = -1;
    bool lastWasArray = false;
    // When set, the run waits until the cancel flag is 1 and then reports a cancel.
    bool waitForCancel = false;
    // While set, a run waits, then answers as usual whatever the cancel flag says: an engine
    // whose work was done when Cancel came.
    std::atomic<bool> held = false;

    void setDelegate(ProgressHandler) override {}
    Picture inpaintImage(const Picture& image, const Picture& mask, int method, float quality,
                         int* outStatus, std::uint8_t* cancelFlag) override
    {
        return run({image}, mask, method, quality, outStatus, cancelFlag, false);
    }
    Picture inpaintImageArray(const std::vector<Picture>& images, const Picture& mask, int method,
                              float quality, int* outStatus, std::uint8_t* cancelFlag) override
    {
        return run(images, mask, method, quality, outStatus, cancelFlag, true);
    }

private:
    Picture run(const std::vector<Picture>& images, const Picture& mask, int, float quality,
                int* outStatus, std::uint8_t* cancelFlag, bool array)
    {
        {
            std::lock_guard lock(mutex);
            lastImages = images;
            lastMask = mask;
            lastQuality = quality;
            lastWasArray = array;
        }
        ++runs;
        if (waitForCancel) {
            while (std::atomic_ref<std::uint8_t>(*cancelFlag).load() == 0)
                QThread::msleep(1);
            *outStatus = Cancelled;
            return {};
        }
        while (held.load())
            QThread::msleep(1);
        *outStatus = status;
        return status == Done ? answer : Picture();
    }
};

// True when both pictures hold the same bits at the same depth and size.
inline bool sameBits(const Picture& a, const Picture& b)
{
    if (a.size() != b.size() || a.bitsPerComponent() != b.bitsPerComponent())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.scanLine(y), b.scanLine(y), std::size_t(a.width() * a.bytesPerPixel())) !=
            0)
            return false;
    }
    return true;
}

// A picture of the given size filled with a gradient, at a depth.
inline Picture gradientPicture(int width, int height, int depth = 8)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y,
                                QColor((x * 255) / std::max(1, width - 1),
                                       (y * 255) / std::max(1, height - 1), 90));
    return Picture::fromQImage(image, depth);
}

// A mask of the given size: opaque black with a rectangle of the given grey (255 = fully marked).
inline ci::Image maskWithRect(int width, int height, QRect marked, int grey = 255)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(Qt::black);
    QPainter(&image).fillRect(marked, QColor(grey, grey, grey));
    return ci::Image::fromPicture(Picture::fromQImage(image, 8));
}

// A canvas wired to a fake owner and palette, a private undo manager (one step per explicit
// group) and snapshots in a scratch folder; alerts are recorded instead of shown.
class CanvasFixture : public ::testing::Test {
protected:
    void makeCanvas(const Picture& picture)
    {
        undo.setGroupsByEvent(false);
        undo.setLevelsOfUndo(10);
        canvas = std::make_unique<CIZuradEriraView>(QRect(0, 0, 400, 300), picture, nullptr,
                                                    CIZuradEriraView::Surface::Raster);
        canvas->setSnapshotStore(
            std::make_unique<SnapshotStore>(QString::fromStdString(scratch.path().string()),
                                            SnapshotTiff::write, SnapshotTiff::read));
        canvas->setOwner(&owner);
        canvas->setUndoManager(&undo);
        canvas->setAlertRunner(
            [this](const QString& message, const QString&, const QString&) { alerts << message; });
        owner.canvas = canvas.get();
        canvas->viewBoundsDidChange(QRectF(0, 0, 400, 300));
    }
    // Runs f as one undo step.
    void step(const std::function<void()>& f)
    {
        undo.beginUndoGrouping();
        f();
        undo.endUndoGrouping();
    }
    void TearDown() override
    {
        if (canvas)
            canvas->waitForBackgroundWork();
        canvas.reset();
    }

    testsupport::ScratchDir scratch;
    UndoManager undo;
    FakeOwner owner;
    QStringList alerts;
    std::unique_ptr<CIZuradEriraView> canvas;
};

} // namespace canvastest
