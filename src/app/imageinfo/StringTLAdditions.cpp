// StringTLAdditions: each step drops one character and measures again.
#include "app/imageinfo/StringTLAdditions.h"

namespace StringTLAdditions {

namespace {

const QString kEllipsis = QStringLiteral("...");

bool fits(const QString& text, double width, const QFontMetricsF& metrics)
{
    // The margin comes off the width, so with width 100 the text must be at most 95 points wide.
    return metrics.horizontalAdvance(text) <= width - kMargin;
}

// The text without its last character.
QString withoutLast(const QString& text)
{
    // When the last unit is the low half of a surrogate pair, both halves go; an empty text stays
    // empty.
    const qsizetype cut = text.size() >= 2 && text.back().isLowSurrogate() ? 2 : 1;
    return text.left(std::max<qsizetype>(0, text.size() - cut));
}

// The text without its first character.
QString withoutFirst(const QString& text)
{
    const qsizetype cut = text.size() >= 2 && text.front().isHighSurrogate() ? 2 : 1;
    return text.mid(std::min(cut, text.size()));
}

// Where to cut the text in two halves without splitting a surrogate pair.
qsizetype middleOf(const QString& text)
{
    qsizetype middle = text.size() / 2;
    // A middle that lands on the low half of a pair moves one forward, so the whole pair stays in
    // the first half.
    if (middle > 0 && middle < text.size() && text.at(middle).isLowSurrogate())
        ++middle;
    return middle;
}

} // namespace

QString constrainedStringToWidth(const QString& text, double width, const QFontMetricsF& metrics)
{
    if (text.isEmpty() || fits(text, width, metrics))
        return text;
    QString kept = text;
    // If nothing fits even once all characters are gone, the loop ends on an empty text and "..."
    // alone is returned.
    while (!kept.isEmpty()) {
        kept = withoutLast(kept);
        if (fits(kept + kEllipsis, width, metrics))
            break;
    }
    return kept + kEllipsis;
}

QString constrainedStringInCenterToWidth(const QString& text, double width,
                                         const QFontMetricsF& metrics)
{
    if (text.isEmpty() || fits(text, width, metrics))
        return text;
    QString before = text.left(middleOf(text));
    QString after = text.mid(middleOf(text));
    bool dropAfter = true;
    while (!before.isEmpty() || !after.isEmpty()) {
        // Dropping starts after the middle and then alternates; once one side is empty, the other
        // keeps losing characters. "abcdefgh" goes to "abcd...fgh", then "abc...fgh".
        if ((dropAfter && !after.isEmpty()) || before.isEmpty())
            after = withoutFirst(after);
        else
            before = withoutLast(before);
        dropAfter = !dropAfter;
        if (fits(before + kEllipsis + after, width, metrics))
            break;
    }
    return before + kEllipsis + after;
}

bool willBeTruncatedForWidth(const QString& text, double width, const QFontMetricsF& metrics)
{
    // Compares with the full width, without the margin that the shortening functions keep.
    return metrics.horizontalAdvance(text) > width;
}

} // namespace StringTLAdditions
