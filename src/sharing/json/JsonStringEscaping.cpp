// JSON string literals: a scan for anything to escape, then either one append or a character walk.
#include "sharing/json/JsonStringEscaping.h"

#include <algorithm>

namespace json::JsonStringEscaping {

namespace {

bool needsEscape(char16_t unit, Slash slash)
{
    return unit < 0x20 || unit == u'"' || unit == u'\\' ||
           (unit == u'/' && slash == Slash::Escaped);
}

// The letter of a control character's short escape, or 0 when it has none.
char shortEscape(char16_t unit)
{
    switch (unit) {
    case 8:
        return 'b';
    case 9:
        return 't';
    case 10:
        return 'n';
    case 12:
        return 'f';
    case 13:
        return 'r';
    default:
        return 0;
    }
}

void appendEscaped(char16_t unit, QString& json)
{
    json += QLatin1Char('\\');
    if (unit >= 0x20) {
        json += QChar(unit);
    } else if (const char letter = shortEscape(unit)) {
        json += QLatin1Char(letter);
    } else {
        json += QStringLiteral("u%1").arg(static_cast<unsigned>(unit), 4, 16, QLatin1Char('0'));
    }
}

} // namespace

void appendQuoted(const QString& text, QString& json, Slash slash)
{
    json += QLatin1Char('"');
    const auto firstEscape = std::find_if(
        text.begin(), text.end(), [slash](QChar c) { return needsEscape(c.unicode(), slash); });
    if (firstEscape == text.end()) {
        json += text;
    } else {
        json += QStringView(text.begin(), firstEscape);
        for (auto c = firstEscape; c != text.end(); ++c) {
            if (needsEscape(c->unicode(), slash))
                appendEscaped(c->unicode(), json);
            else
                json += *c;
        }
    }
    json += QLatin1Char('"');
}

} // namespace json::JsonStringEscaping
