/*
 * Counts how often one notice word was recorded, so waits can compare before and after.
 */
#include "sharing/panels/PanelRecorder.h"

#include <algorithm>

namespace sharingtest {

int PanelRecorder::count(const std::string& event) const
{
    return int(std::count(events.begin(), events.end(), event));
}

} // namespace sharingtest
