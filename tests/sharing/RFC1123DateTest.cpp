// Dates of HTTP headers, with and without the weekday and the seconds, in any zone spelling, and
// whatever the user's language.
#include "sharing/http/RFC1123Date.h"
#include "sharing/http/QNHTTPRequest.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <clocale>
#include <vector>

namespace {

TEST(RFC1123DateTest, DatesAreReadWithAndWithoutWeekdayAndSeconds)
{
    const QDateTime expected(QDate(1994, 11, 6), QTime(8, 49, 37), Qt::UTC);
    struct Case {
        const char* text;
        QDateTime expected; // invalid: not a date
    };
    // The weekday is optional; missing seconds mean :00, hence addSecs(-37). The zones shift the
    // time to UTC: 09:49 +0100, 03:49 EST and 07:19:37 GMT-01:30 all give 08:49:37. The
    // two-digit-year form, the form without commas, a bad weekday, an impossible day or hour, an
    // unknown zone and empty text give an invalid date.
    const std::vector<Case> cases{
        {"Sun, 06 Nov 1994 08:49:37 GMT", expected},
        {"06 Nov 1994 08:49:37 GMT", expected},
        {"Sun, 06 Nov 1994 08:49 GMT", expected.addSecs(-37)},
        {"6 nov 1994 08:49:37 UTC", expected},
        {"Sun, 06 Nov 1994 09:49:37 +0100", expected},
        {"Sun, 06 Nov 1994 03:49:37 EST", expected},
        {"Sun, 06 Nov 1994 07:19:37 GMT-01:30", expected},
        {"Sunday, 06-Nov-94 08:49:37 GMT", {}},
        {"Sun Nov  6 08:49:37 1994", {}},
        {"Xyz, 06 Nov 1994 08:49:37 GMT", {}},
        {"Sun, 31 Feb 1994 08:49:37 GMT", {}},
        {"Sun, 06 Nov 1994 25:49:37 GMT", {}},
        {"Sun, 06 Nov 1994 08:49:37 Mars", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QNHTTPRequest::dateFromRFC1123String(QString::fromLatin1(c.text)), c.expected);
    }
}

TEST(RFC1123DateTest, TheUsersLanguageChangesNothing)
{
    // Saved so it can be restored; both the C locale and Qt's default are switched to German and
    // then put back before the checks, so later tests run in the previous locale.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QDateTime parsed = QNHTTPRequest::dateFromRFC1123String("Thu, 01 May 2025 10:00:00 GMT");
    const QString written =
        RFC1123Date::format(QDateTime(QDate(2025, 5, 1), QTime(10, 0), Qt::UTC));
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(parsed, QDateTime(QDate(2025, 5, 1), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(written, "Thu, 01 May 2025 10:00:00 GMT");
}

TEST(RFC1123DateTest, DatesAreWrittenInGMTToTheSecond)
{
    // Milliseconds are dropped (.900 still writes :37); 00:30 at +01:00 on 1 Jan 2026 becomes
    // 23:30 GMT on 31 Dec 2025; an invalid moment writes an empty string.
    const std::vector<std::pair<QDateTime, const char*>> cases{
        {QDateTime(QDate(1994, 11, 6), QTime(8, 49, 37, 900), Qt::UTC),
         "Sun, 06 Nov 1994 08:49:37 GMT"},
        {QDateTime(QDate(2026, 1, 1), QTime(0, 30), QTimeZone(3600)),
         "Wed, 31 Dec 2025 23:30:00 GMT"},
        {QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59), Qt::UTC),
         "Thu, 29 Feb 2024 23:59:59 GMT"},
        {QDateTime(), ""},
    };
    for (const auto& [moment, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(RFC1123Date::format(moment), text);
        if (moment.isValid()) {
            // Parsing the written text must give back the moment minus its milliseconds.
            EXPECT_EQ(RFC1123Date::parse(RFC1123Date::format(moment)),
                      moment.addMSecs(-moment.time().msec()));
        }
    }
}

} // namespace
