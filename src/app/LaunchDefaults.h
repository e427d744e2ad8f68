#pragma once
// The settings the main window looks after at every launch: the window background chosen in the
// background menu, the crop proportion (never carried into a new run), and the last version that
// ran, whose change asks for a review again.
#include <QString>

class UserDefaults;

namespace LaunchDefaults {

inline const QString kBackgroundKey = QStringLiteral("kBackgroundPopoverSelectedCellKey");
inline const QString kCropProportionsKey =
    QStringLiteral("k_Crop_Proportions_Popover_Selected_Cell_Key");
inline const QString kLastVersionKey = QStringLiteral("QuorvelLastVersionAppFloatValue");
inline const QString kNeverShowReviewKey = QStringLiteral("QuorvelNeverShowReviewAppBoolValue");

// The background a first launch starts with ("Medium Gray").
constexpr int kDefaultBackgroundIndex = 2;

// Stores the default background when none is stored yet (and writes the settings out).
void ensureBackground(UserDefaults& defaults);
// Forgets the crop proportion of an earlier run.
void forgetCropProportion(UserDefaults& defaults);
// When shortVersion is newer than the last version that ran: stores it, lets the review prompt
// show again and writes the settings out; answers whether it did. An empty version changes nothing.
bool noteLaunchedVersion(UserDefaults& defaults, const QString& shortVersion);

} // namespace LaunchDefaults
