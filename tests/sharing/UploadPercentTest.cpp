// The upload percents the panels show: the one under way (Tumblr) and the one done (Flickr).
#include "sharing/UploadPercent.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

TEST(UploadPercentTest, BothCountsStayWithinAWholePercentRange)
{
    struct Case {
        qint64 sent, total;
        std::optional<unsigned> underWay, done;
    };
    // underWay is the whole percent plus one, capped at 100: 2000 of 10000 is 20, giving 21, and
    // 9999 gives 100. done is the whole percent, kept within 0..100, so -5 gives 0 and 12000 gives
    // 100. A total of zero or less gives no value. 2^50 of 2^51 still gives 51 and 50 without
    // overflow.
    const std::vector<Case> cases{
        {2000, 10000, 21, 20},
        {499, 1000, 50, 49},
        {0, 10000, 1, 0},
        {10000, 10000, 100, 100},
        {9999, 10000, 100, 99},
        {12000, 10000, 100, 100},
        {-5, 10000, 1, 0},
        {5, 0, std::nullopt, std::nullopt},
        {5, -1, std::nullopt, std::nullopt},
        {qint64(1) << 50, qint64(1) << 51, 51, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sent) + " of " + std::to_string(c.total));
        EXPECT_EQ(UploadPercent::underWay(c.sent, c.total), c.underWay);
        EXPECT_EQ(UploadPercent::done(c.sent, c.total), c.done);
    }
}

} // namespace
