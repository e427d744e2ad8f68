#pragma once
// When the review request shows after saves: every successful save counts, unless the user has
// declined the request for good; once three saves are counted and the network is reachable, the
// request shows and the count starts again. A save that goes on to other work (closing the
// window, opening the waiting photo) counts but shows nothing.
#include <QString>

class UserDefaults;

class ReviewRequestSchedule {
public:
    static inline const QString kCountOfSavingsKey =
        QStringLiteral("QuorvelCountOfSavingsIntegerValue");
    // Saves counted before the request shows: it shows when the count is above this.
    static constexpr long long kSavesBeforeRequest = 2;

    explicit ReviewRequestSchedule(UserDefaults& defaults) : defaults_(defaults) {}

    // Counts a successful save (and writes the settings out).
    void noteSave();
    // Whether the request shows now, after a save with no other work waiting; when it does, the
    // count starts again.
    bool takeTurn(bool networkReachable);

    long long countOfSavings() const;
    bool isDeclinedForGood() const;

private:
    UserDefaults& defaults_;
};
