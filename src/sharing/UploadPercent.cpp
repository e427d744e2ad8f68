// UploadPercent: whole numbers throughout, so no rounding of a fraction can make 49.9 % show 50.
#include "sharing/UploadPercent.h"

#include <algorithm>

namespace UploadPercent {
namespace {

constexpr qint64 kWhole = 100;

std::optional<unsigned> percent(qint64 sent, qint64 total, qint64 added)
{
    if (total <= 0)
        return std::nullopt;
    const qint64 part = std::clamp<qint64>(sent, 0, total);
    // sent × 100 cannot overflow for any body a panel sends (far below 2^56 bytes).
    return unsigned(std::min(kWhole, part * kWhole / total + added));
}

} // namespace

std::optional<unsigned> underWay(qint64 sent, qint64 total)
{
    return percent(sent, total, 1);
}

std::optional<unsigned> done(qint64 sent, qint64 total)
{
    return percent(sent, total, 0);
}

} // namespace UploadPercent
