#pragma once
// Dates of HTTP headers ("Sun, 06 Nov 1994 08:49:37 GMT"), read and written with fixed English day
// and month names whatever the user's language. The weekday and the seconds may be left out; the
// zone is GMT, UTC, UT or Z, a numeric offset ("+0100", "GMT+01:00"), or one of the North American
// zones of RFC 822.
#include <QDateTime>
#include <QString>

class RFC1123Date {
public:
    RFC1123Date() = delete;

    // The moment, in UTC; invalid when the text is not such a date.
    static QDateTime parse(const QString& text);
    // The moment in the header form, in GMT to the second; empty for an invalid moment.
    static QString format(const QDateTime& moment);
};
