// rectFromString: one anchored pattern, then four numbers.
#include "platform/ui/RectFromString.h"

#include <QRegularExpression>

namespace geo {

namespace {

// Built once, on the first call, and shared by every later call.
const QRegularExpression& rectPattern()
{
    static const QString number =
        QStringLiteral(R"(\s*([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)\s*)");
    static const QString kPair = QStringLiteral(R"(\s*\{%1,%1\}\s*)").arg(number);
    // Two braced pairs inside outer braces give four captures in order: x, y, width, height.
    // Anchoring makes any extra text fail the match.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral(R"(\s*\{%1,%1\}\s*)").arg(kPair)));
    return pattern;
}

} // namespace

Rect rectFromString(const QString& text)
{
    const QRegularExpressionMatch match = rectPattern().match(text);
    if (!match.hasMatch())
        return {};
    // "{{1, 2}, {30, -4e1}}" gives Rect(1, 2, 30, -40); a negative size passes through as written.
    return {match.captured(1).toDouble(), match.captured(2).toDouble(),
            match.captured(3).toDouble(), match.captured(4).toDouble()};
}

} // namespace geo
