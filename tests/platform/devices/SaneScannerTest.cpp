// The scanner library's "test" backend: the local scanners listed, a scan of the announced size,
// and a scan cancelled from another thread midway.
#include "platform/devices/SaneScanner.h"
#include "support/DeviceTestSetup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <utility>

namespace {

// Each test starts from devicetest::useTestScanners(), and the assertions below count on what it
// provides: exactly two scanners, the first named "test:0", scanning at devicetest::kScanWidth by
// kScanHeight.
class SaneScannerTest : public ::testing::Test {
protected:
    void SetUp() override { devicetest::useTestScanners(); }
};

TEST_F(SaneScannerTest, ListsTheTestScannersAndScansTheAnnouncedPicture)
{
    QString error;
    // The error text is only read when an assertion fails. It is streamed after the assertion so
    // the reason shows when the scanner list has the wrong size.
    const auto scanners = SaneScanner::devices(&error);
    ASSERT_EQ(scanners.size(), 2u) << error.toStdString();
    EXPECT_EQ(scanners[0].name, "test:0");
    EXPECT_FALSE(scanners[0].displayName().isEmpty());

    SaneScanner scanner(scanners[0]);
    double lastFraction = 0.0;
    // The progress callback overwrites lastFraction on every report, so after the scan it holds
    // the last fraction reported. A finished scan must report 1.0.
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
    // The device record is built with only its name filled in, and the other three fields are left
    // default-constructed.
    SaneScanner scanner({"test:1", {}, {}, {}});
    // The scan waits at its first progress report until the other thread has cancelled.
    std::promise<void> started;
    std::promise<void> cancelled;
    std::shared_future<void> cancelIssued = cancelled.get_future().share();
    // Only the worker thread touches this flag. std::exchange returns the old value and stores
    // false, so only the first progress report blocks and later reports return at once.
    bool first = true;
    QString error;
    QImage picture;
    std::thread worker([&] {
        picture = scanner.scan(
            [&](double) {
                if (!std::exchange(first, false))
                    return;
                started.set_value();
                // The wait is bounded so the worker cannot hang forever if the main thread never
                // reaches the cancel.
                cancelIssued.wait_for(std::chrono::seconds(20));
            },
            &error);
    });
    // The result is kept, not asserted at once. Even on a timeout the main thread still cancels,
    // releases and joins the worker. An ASSERT here would leave a joinable std::thread to be
    // destroyed, which calls std::terminate.
    const bool began =
        started.get_future().wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    // The cancel happens before the worker is released, so the scan finds the cancel already set
    // when it continues past its first report.
    scanner.cancel();
    cancelled.set_value();
    worker.join();
    ASSERT_TRUE(began) << "the scan never began: " << error.toStdString();
    EXPECT_TRUE(picture.isNull());
    EXPECT_EQ(error, "Cancelled.");

    // The cancel is cleared before the same object scans again, and that scan must then give a
    // picture.
    scanner.resetCancel();
    EXPECT_FALSE(scanner.scan({}, &error).isNull()) << error.toStdString();
}

TEST_F(SaneScannerTest, AScannerThatIsNotThereGivesAMessage)
{
    // "test:99" is a name the listing above does not return. The scan must fail with a message and
    // a null image rather than crash.
    SaneScanner scanner({"test:99", {}, {}, {}});
    QString error;
    EXPECT_TRUE(scanner.scan({}, &error).isNull());
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
