// Where a photo goes for each album row, and the percent shown while it goes.
#include "sharing/facebook/FacebookUpload.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(FacebookUploadTest, TargetFollowsTheAlbumRow)
{
    const QStringList ids{"101", "202"};
    struct Case {
        qsizetype row;
        QString expected;
    };
    // Row 0 is the default album and goes to /me/photos; row n from 1 on goes to ids[n-1], so row
    // 2 gives /202/photos. Rows past the list or below zero fall back to /me/photos, as does any
    // row when there are no ids.
    const Case cases[] = {
        {0, "/me/photos"}, {1, "/101/photos"}, {2, "/202/photos"},
        {3, "/me/photos"}, {99, "/me/photos"}, {-1, "/me/photos"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FacebookUpload::targetPath(c.row, ids), c.expected) << "row " << c.row;
    EXPECT_EQ(FacebookUpload::targetPath(1, {}), "/me/photos");
}

TEST(FacebookUploadTest, PercentStaysWithinOneAndAHundred)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double sent, total;
        unsigned expected;
    };
    // The cases fit the whole percent plus one, clamped to 1..100: 500 of 1000 gives 50 + 1 = 51,
    // 989 gives 98 + 1 = 99, 990 reaches 100. A negative sent count gives 1, a zero total 100, a
    // NaN sent count 1 and a NaN total 100.
    const Case cases[] = {
        {0, 1000, 1},    {1, 1000, 1},     {9, 1000, 1},      {10, 1000, 2},     {500, 1000, 51},
        {989, 1000, 99}, {990, 1000, 100}, {1000, 1000, 100}, {4000, 1000, 100}, {-300, 1000, 1},
        {5, 0, 100},     {0, 0, 100},      {nan, 1000, 1},    {5, nan, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FacebookUpload::percent(c.sent, c.total), c.expected)
            << c.sent << " of " << c.total;
}

} // namespace
