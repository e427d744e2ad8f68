// CacheControl: directives are compared without regard to case; a quoted max-age ("60") is taken
// as the number it quotes, anything else unreadable is passed over.
#include "sharing/http/CacheControl.h"

#include <QStringList>

// Each comma-separated entry of Cache-Control is read on its own, so "max-age=60, no-store" gives
// both a max-age of 60 and no storing. An empty entry matches no directive.
CacheControl::CacheControl(const HttpHeaders& headers)
{
    const QStringList directives =
        headers.value(QStringLiteral("Cache-Control")).split(QLatin1Char(','));
    for (const QString& directive : directives)
        readDirective(directive.trimmed());
    const QStringList pragmas = headers.value(QStringLiteral("Pragma")).split(QLatin1Char(','));
    for (const QString& pragma : pragmas) {
        if (pragma.trimmed().compare(QLatin1String("no-cache"), Qt::CaseInsensitive) == 0)
            allowsStoring_ = false;
    }
}

void CacheControl::readDirective(const QString& directive)
{
    // The name is the text before the first '=', trimmed and lowered, so "MAX-AGE = 5" is
    // recognised. A no-store or no-cache rules out storing whatever max-age says.
    const QString name = directive.section(QLatin1Char('='), 0, 0).trimmed().toLower();
    if (name == QLatin1String("no-store") || name == QLatin1String("no-cache")) {
        allowsStoring_ = false;
        return;
    }
    if (name != QLatin1String("max-age") || !directive.contains(QLatin1Char('=')))
        return;
    // Everything after the first '=' is the value, so "max-age=1=2" gives "1=2", which is no
    // number and is passed over.
    QString value = directive.section(QLatin1Char('='), 1).trimmed();
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    bool isNumber = false;
    const qint64 seconds = value.toLongLong(&isNumber);
    // A negative number is passed over, and a later valid max-age replaces an earlier one.
    if (isNumber && seconds >= 0)
        maxAge_ = seconds;
}
