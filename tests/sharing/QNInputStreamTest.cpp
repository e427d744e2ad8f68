// The body stream reads through the bandwidth throttle: what it asks of the body and what it
// counts, with the throttle off and on.
#include "sharing/http/QNInputStream.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records the lengths it is asked for; holds `available` bytes.
class RecordingSource : public BodySource {
public:
    explicit RecordingSource(std::uint64_t available) : available_(available) {}
    std::uint64_t length() const override { return available_; }
    // Never writes into the buffer: it records the asked length and hands out at most what is
    // left, so a read near the end is short (100 left, 4096 asked: returns 100 and leaves 0).
    std::int64_t read(char*, std::size_t maxLength) override
    {
        asked.push_back(maxLength);
        const std::uint64_t count = std::min<std::uint64_t>(maxLength, available_);
        available_ -= count;
        return std::int64_t(count);
    }
    std::vector<std::size_t> asked;

private:
    std::uint64_t available_;
};

// Answers from its public fields and adds up every count it is given, so a case can compare the
// total with what the stream delivered.
class FakeThrottle : public BandwidthThrottle {
public:
    bool isBandwidthThrottled() const override { return throttled; }
    std::uint64_t maxUploadReadLength() override { return allowance; }
    void incrementBandwidthUsedInLastSecond(std::uint64_t bytes) override { counted += bytes; }

    bool throttled = false;
    std::uint64_t allowance = 0;
    std::uint64_t counted = 0;
};

TEST(QNInputStreamTest, ReadsAskWhatTheThrottleAllowsAndCountWhatWasDelivered)
{
    struct Case {
        const char* name;
        bool throttled;
        std::uint64_t allowance;
        std::uint64_t available;
        std::size_t requested;
        std::size_t expectedAsk;
        std::uint64_t expectedCount;
    };
    // Throttled with a zero allowance still expects a one-byte ask, and an allowance above the
    // request (1 << 20 against 4096) is capped at the requested length.
    const std::vector<Case> cases{
        {"off: asks and counts the length", false, 0, 5000, 4096, 4096, 4096},
        {"off, short read at the end: counts what came", false, 0, 100, 4096, 4096, 100},
        {"on, nothing allowed: one byte", true, 0, 5000, 4096, 1, 1},
        {"on, less allowed: the allowance", true, 1000, 5000, 4096, 1000, 1000},
        {"on, exactly allowed", true, 4096, 5000, 4096, 4096, 4096},
        {"on, more allowed: the length", true, 1 << 20, 5000, 4096, 4096, 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeThrottle throttle;
        throttle.throttled = c.throttled;
        throttle.allowance = c.allowance;
        auto source = std::make_shared<RecordingSource>(c.available);
        QNInputStream stream(source, {}, throttle);
        std::vector<char> buffer(c.requested);
        const std::int64_t read = stream.read(buffer.data(), c.requested);
        // Exactly one ask per stream read, so the allowance is never split over several reads of
        // the body.
        ASSERT_EQ(source->asked.size(), 1u);
        EXPECT_EQ(source->asked[0], c.expectedAsk);
        EXPECT_EQ(throttle.counted, c.expectedCount);
        // The count and the return value both follow what the body delivered, not what was asked
        // (second case: 100, not 4096).
        EXPECT_EQ(std::uint64_t(read), c.expectedCount);
        EXPECT_EQ(stream.length(), source->length());
    }
}

} // namespace
