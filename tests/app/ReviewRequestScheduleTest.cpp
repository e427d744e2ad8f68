// When the review request shows after saves: the count of saves, the network, other work
// waiting, and the user's refusal for good.
#include "app/saving/ReviewRequestSchedule.h"

#include "app/LaunchDefaults.h"
#include "platform/foundation/UserDefaults.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

namespace {

// One save. workWaits and reachable are the inputs, and shows and counted are the expected
// results.
struct Save {
    bool workWaits;    // a continuation (closing, the next photo) follows the save
    bool reachable;    // the network
    bool shows;        // the request shows after this save
    long long counted; // the count afterwards
};

struct Case {
    const char* name;
    bool declined;
    std::vector<Save> saves;
};

TEST(ReviewRequestSchedule, ShowsAfterThreeSavesWithTheNetworkAndNoOtherWork)
{
    const Case cases[] = {
        {"the third save shows it and counting starts again",
         false,
         {{false, true, false, 1},
          {false, true, false, 2},
          {false, true, true, 0},
          {false, true, false, 1}}},
        {"offline the count goes on until the network is back",
         false,
         {{false, false, false, 1},
          {false, false, false, 2},
          {false, false, false, 3},
          {false, true, true, 0}}},
        {"a save followed by other work counts but shows nothing",
         false,
         {{false, true, false, 1},
          {false, true, false, 2},
          {true, true, false, 3},
          {false, true, true, 0}}},
        {"declined for good: nothing counts, nothing shows",
         true,
         {{false, true, false, 0},
          {false, true, false, 0},
          {false, true, false, 0},
          {false, true, false, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh settings file for each case, so counts do not carry from one case to the next.
        testsupport::ScratchDir scratch;
        UserDefaults defaults(QString::fromStdString(scratch.file("settings.conf").string()));
        defaults.setBool(LaunchDefaults::kNeverShowReviewKey, c.declined);
        ReviewRequestSchedule schedule(defaults);
        for (size_t index = 0; index < c.saves.size(); ++index) {
            const Save& save = c.saves[index];
            // noteSave counts the save before takeTurn decides. takeTurn is skipped when work
            // waits, and a save with work waiting still raises the count from 2 to 3.
            schedule.noteSave();
            const bool shows = !save.workWaits && schedule.takeTurn(save.reachable);
            EXPECT_EQ(shows, save.shows) << "save " << index + 1;
            EXPECT_EQ(schedule.countOfSavings(), save.counted) << "save " << index + 1;
            // The count must also be stored in the settings under the schedule's key, not only
            // held in memory.
            EXPECT_EQ(defaults.integer(ReviewRequestSchedule::kCountOfSavingsKey), save.counted);
        }
    }
}

TEST(ReviewRequestSchedule, ACountLeftFromEarlierNeverShowsOnceDeclined)
{
    testsupport::ScratchDir scratch;
    UserDefaults defaults(QString::fromStdString(scratch.file("settings.conf").string()));
    // A stored count of 5, already past three, must not bring the request back once it is
    // declined.
    defaults.setInteger(ReviewRequestSchedule::kCountOfSavingsKey, 5);
    defaults.setBool(LaunchDefaults::kNeverShowReviewKey, true);
    ReviewRequestSchedule schedule(defaults);
    schedule.noteSave();
    EXPECT_FALSE(schedule.takeTurn(true));
}

} // namespace
