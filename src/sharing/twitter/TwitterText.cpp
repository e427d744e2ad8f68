// TwitterText: a high surrogate right before the cut is the first half of a pair; it goes too.
#include "sharing/twitter/TwitterText.h"

namespace TwitterText {

QString cutToLength(const QString& text, qsizetype maxUnits)
{
    if (text.size() <= maxUnits)
        return text;
    qsizetype length = std::max<qsizetype>(maxUnits, 0);
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

QString withLink(const QString& text, const QString& link, qsizetype maxUnits)
{
    const QString composed = text.normalized(QString::NormalizationForm_C);
    if (link.isEmpty())
        return cutToLength(composed, maxUnits);
    const QString kept = cutToLength(composed, maxUnits - link.size() - 1);
    return kept.isEmpty() ? link : kept + QLatin1Char(' ') + link;
}

} // namespace TwitterText
