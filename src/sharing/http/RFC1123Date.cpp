// RFC1123Date: one pattern, then each field checked by hand; no locale is ever consulted.
#include "sharing/http/RFC1123Date.h"

#include <QRegularExpression>

#include <array>
#include <ctime>
#include <optional>

namespace {

// Lower-case, so indexIn can match "Nov" or "NOV" in a header. The position is the month minus
// one.
constexpr std::array<const char*, 12> monthNames{"jan", "feb", "mar", "apr", "may", "jun",
                                                 "jul", "aug", "sep", "oct", "nov", "dec"};
constexpr std::array<const char*, 7> dayNames{"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
// As written in headers, indexed by struct tm's fields (days from Sunday).
constexpr std::array<const char*, 12> writtenMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Sunday comes first here, unlike dayNames, because std::tm::tm_wday counts 0 as Sunday.
constexpr std::array<const char*, 7> writtenDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Gives the position of name in names, comparing without regard to case, or -1 when no entry
// matches. For example, "Feb" in monthNames gives 1.
int indexIn(const auto& names, const QString& name)
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (name.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// Seconds east of UTC for a zone name or offset; nothing when unknown.
std::optional<int> zoneOffset(const QString& zone)
{
    // The sign, hours and minutes are captured, with or without a "GMT"/"UTC" prefix and a colon.
    // "GMT+01:00" and "+0100" both give +, 01, 00.
    static const QRegularExpression numeric(
        QStringLiteral("^(?:GMT|UTC)?([+-])(\\d\\d):?(\\d\\d)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString upper = zone.toUpper();
    if (upper == QLatin1String("GMT") || upper == QLatin1String("UTC") ||
        upper == QLatin1String("UT") || upper == QLatin1String("Z"))
        return 0;
    // Whole hours from UTC, negative because these zones lie west. "PDT" gives -7 * 3600 = -25200.
    static const std::array<std::pair<const char*, int>, 8> american{{{"EST", -5},
                                                                      {"EDT", -4},
                                                                      {"CST", -6},
                                                                      {"CDT", -5},
                                                                      {"MST", -7},
                                                                      {"MDT", -6},
                                                                      {"PST", -8},
                                                                      {"PDT", -7}}};
    for (const auto& [name, hours] : american) {
        if (upper == QLatin1String(name))
            return hours * 3600;
    }
    const QRegularExpressionMatch match = numeric.match(zone);
    if (!match.hasMatch())
        return std::nullopt;
    const int seconds = match.captured(2).toInt() * 3600 + match.captured(3).toInt() * 60;
    // "-0530" gives -(5 * 3600 + 30 * 60) = -19800.
    return match.captured(1) == QLatin1String("-") ? -seconds : seconds;
}

} // namespace

QDateTime RFC1123Date::parse(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(?:([A-Za-z]{3}),\\s*)?(\\d{1,2}) ([A-Za-z]{3}) (\\d{4}) "
                       "(\\d{2}):(\\d{2})(?::(\\d{2}))? (\\S+)\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    // The check only requires the weekday to be one of the seven names. It does not compare the
    // weekday with the calendar day of the date.
    if (match.hasCaptured(1) && indexIn(dayNames, match.captured(1)) < 0)
        return {};
    const int month = indexIn(monthNames, match.captured(3));
    // When the month is unknown, indexIn gives -1, so the date gets month 0 and is invalid. The
    // check below also tests month < 0 directly.
    const QDate date(match.captured(4).toInt(), month + 1, match.captured(2).toInt());
    // An omitted seconds group captures an empty string, and toInt() reads that as 0.
    const QTime time(match.captured(5).toInt(), match.captured(6).toInt(),
                     match.captured(7).toInt());
    const std::optional<int> offset = zoneOffset(match.captured(8));
    if (month < 0 || !date.isValid() || !time.isValid() || !offset)
        return {};
    // The clock time is read as UTC, then the zone's offset east is subtracted. "Sun, 06 Nov 1994
    // 08:49:37 +0100" has offset 3600, which gives 07:49:37 UTC.
    return QDateTime(date, time, Qt::UTC).addSecs(-*offset);
}

QString RFC1123Date::format(const QDateTime& moment)
{
    if (!moment.isValid())
        return {};
    // Any milliseconds are dropped, since the header form stops at the second.
    const std::time_t seconds = std::time_t(moment.toSecsSinceEpoch());
    std::tm parts{};
    // gmtime_r breaks the seconds down in UTC without touching shared state, whatever the
    // process's time zone is.
    if (!::gmtime_r(&seconds, &parts))
        return {};
    // tm_year counts from 1900 and tm_mon from 0, so 1994-11-06 has tm_year 94 and tm_mon 10.
    return QString::asprintf("%s, %02d %s %04d %02d:%02d:%02d GMT",
                             writtenDays[std::size_t(parts.tm_wday)], parts.tm_mday,
                             writtenMonths[std::size_t(parts.tm_mon)], parts.tm_year + 1900,
                             parts.tm_hour, parts.tm_min, parts.tm_sec);
}
