// The scanner library's "test" backend: the local scanners listed, a scan of the announced size,
// and a scan cancelled from another thread midway.
#include "platform/devices/SaneScanner.h"
#include "support/DeviceTestSetup.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

class SaneScannerTest : public ::testing::Test {
protected:
    void SetUp() override { devicetest::useTestScanners(); }
};

TEST_F(SaneScannerTest, ListsTheTestScannersAndScansTheAnnouncedPicture)
{
    QString error;
    const auto scanners = SaneScanner::devices(&error);
    ASSERT_EQ(scanners.size(), 2u) << error.toStdString();
    EXPECT_EQ(scanners[0].name, "test:0");
    EXPECT_FALSE(scanners[0].displayName().isEmpty());

    SaneScanner scanner(scanners[0]);
    double lastFraction = 0.0;
    const QImage picture = scanner.scan([&](double fraction) { lastFraction = fraction; }, &error);
    ASSERT_FALSE(picture.isNull()) << error.toStdString();
    EXPECT_EQ(picture.size(), QSize(devicetest::kScanWidth, devicetest::kScanHeight));
    EXPECT_EQ(picture.format(), QImage::Format_RGB888);
    EXPECT_DOUBLE_EQ(lastFraction, 1.0);

    // The same scanner scans again.
    EXPECT_FALSE(scanner.scan({}, &error).isNull()) << error.toStdString();
}

TEST_F(SaneScannerTest, CancelFromAnotherThreadStopsTheScan)
{
    SaneScanner scanner({"test:1", {}, {}, {}});
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    QString error;
    QImage picture;
    std::thread worker([&] {
        picture = scanner.scan([&](double) { started = true; }, &error);
        finished = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!started && !finished && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    scanner.cancel();
    worker.join();
    ASSERT_TRUE(started) << "the scan never began: " << error.toStdString();
    EXPECT_TRUE(picture.isNull());
    EXPECT_EQ(error, "Cancelled.");

    scanner.resetCancel();
    EXPECT_FALSE(scanner.scan({}, &error).isNull()) << error.toStdString();
}

TEST_F(SaneScannerTest, AScannerThatIsNotThereGivesAMessage)
{
    SaneScanner scanner({"test:99", {}, {}, {}});
    QString error;
    EXPECT_TRUE(scanner.scan({}, &error).isNull());
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
