// Launch-time bookkeeping of the main window's settings.
#include "app/LaunchDefaults.h"

#include "app/AppVersion.h"
#include "platform/foundation/UserDefaults.h"

namespace LaunchDefaults {

void ensureBackground(UserDefaults& defaults)
{
    // Only a missing key is filled in; a stored choice, even 0, is left alone.
    if (defaults.contains(kBackgroundKey))
        return;
    defaults.setInteger(kBackgroundKey, kDefaultBackgroundIndex);
    defaults.synchronize();
}

void forgetCropProportion(UserDefaults& defaults)
{
    defaults.removeObject(kCropProportionsKey);
}

bool noteLaunchedVersion(UserDefaults& defaults, const QString& shortVersion)
{
    // A version made only of spaces counts as empty.
    if (shortVersion.trimmed().isEmpty())
        return false;
    const QString lastVersion = AppVersion::fromStoredValue(defaults.object(kLastVersionKey));
    // With "1.9" stored, launching "1.10" gives 1, so it is stored. The same or an older version
    // changes nothing. When nothing is stored, the empty text counts as version 0, so any numbered
    // version counts as newer.
    if (AppVersion::compare(shortVersion, lastVersion) <= 0)
        return false;
    // From now on the version is written as a string, so fromStoredValue reads it back unchanged.
    defaults.setString(kLastVersionKey, shortVersion);
    defaults.setBool(kNeverShowReviewKey, false);
    defaults.synchronize();
    return true;
}

} // namespace LaunchDefaults
