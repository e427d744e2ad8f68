// FacebookUpload: a count the request takes back (a retried upload) or an unknown total still
// gives a percent within 1 ... 100.
#include "sharing/facebook/FacebookUpload.h"

#include <algorithm>
#include <cmath>

namespace FacebookUpload {

QString targetPath(qsizetype row, const QStringList& albumIDs)
{
    if (row < 1 || row > albumIDs.size())
        return QStringLiteral("/me/photos");
    return QStringLiteral("/%1/photos").arg(albumIDs[row - 1]);
}

unsigned percent(double sentBytes, double totalBytes)
{
    if (!(totalBytes > 0))
        return 100;
    const double whole = std::trunc(sentBytes / totalBytes * 100) + 1;
    if (!(whole > 1))
        return 1;
    return unsigned(std::min(whole, 100.0));
}

} // namespace FacebookUpload
