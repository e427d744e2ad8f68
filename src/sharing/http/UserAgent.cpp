// UserAgent: this program has no build version apart from its short one.
#include "sharing/http/UserAgent.h"

#include "kit/ServiceUtils.h"
#include "platform/foundation/Bundle.h"

#include <QLocale>
#include <QRegularExpression>

QString UserAgent::defaultUserAgentString()
{
    // An empty build version makes versionPart return the short version alone.
    return compose(Bundle::name(), versionPart(Bundle::shortVersion(), {}),
                   ServiceUtils::systemVersion(), QLocale::system().name());
}

QString UserAgent::versionPart(const QString& shortVersion, const QString& buildVersion)
{
    if (shortVersion.isEmpty())
        return buildVersion;
    // Equal versions collapse: "2.1" with "2.1" gives "2.1", while "2.1" with "310" gives "2.1
    // rv:310".
    if (buildVersion.isEmpty() || buildVersion == shortVersion)
        return shortVersion;
    return QStringLiteral("%1 rv:%2").arg(shortVersion, buildVersion);
}

QString UserAgent::compose(const QString& name, const QString& version,
                           const QString& systemVersion, const QString& locale)
{
    // The system version must be exactly three dot-separated numbers: "6.8.0" passes, while "6.8"
    // and "6.8.0-rc" give no User-Agent at all.
    static const QRegularExpression threeNumbers(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"));
    if (name.isEmpty() || !threeNumbers.match(systemVersion).hasMatch())
        return {};
    return QStringLiteral("%1 %2 (X11; Linux %3; %4)").arg(name, version, systemVersion, locale);
}
