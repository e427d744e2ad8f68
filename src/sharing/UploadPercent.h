#pragma once
// The percent of an upload shown in the sharing pane's progress dialog, from the body bytes sent
// and the body's whole length. Two counts are in use: the Tumblr panel shows the percent under way
// (a started percent counts, so 2,000 of 10,000 bytes show 21), the Flickr panel the percent done
// (49.9 % shows 49). Both stay within 0-100, whatever the counts say, and give nothing for a body
// of no length.
#include <QtGlobal>

#include <optional>

namespace UploadPercent {

// ⌊sent / total × 100⌋ + 1, at most 100.
std::optional<unsigned> underWay(qint64 sent, qint64 total);
// ⌊sent / total × 100⌋, at most 100.
std::optional<unsigned> done(qint64 sent, qint64 total);

} // namespace UploadPercent
