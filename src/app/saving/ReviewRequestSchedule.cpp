// The review request's save counter, kept in the settings.
#include "app/saving/ReviewRequestSchedule.h"

#include "app/LaunchDefaults.h"
#include "platform/foundation/UserDefaults.h"

void ReviewRequestSchedule::noteSave()
{
    // Once the request is declined for good, the count stays frozen.
    if (isDeclinedForGood())
        return;
    // Each save is written out at once, so the count survives a quit.
    defaults_.setInteger(kCountOfSavingsKey, countOfSavings() + 1);
    defaults_.synchronize();
}

bool ReviewRequestSchedule::takeTurn(bool networkReachable)
{
    // With kSavesBeforeRequest at 2, a count of 3 is the first to pass. The count goes back to 0
    // only when the request shows, so saves made while the network is unreachable keep adding to
    // it.
    if (isDeclinedForGood() || countOfSavings() <= kSavesBeforeRequest || !networkReachable)
        return false;
    defaults_.setInteger(kCountOfSavingsKey, 0);
    defaults_.synchronize();
    return true;
}

long long ReviewRequestSchedule::countOfSavings() const
{
    return defaults_.integer(kCountOfSavingsKey);
}

bool ReviewRequestSchedule::isDeclinedForGood() const
{
    return defaults_.boolValue(LaunchDefaults::kNeverShowReviewKey);
}
