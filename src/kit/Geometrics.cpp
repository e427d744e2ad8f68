/*
 * Measures plain strings by copying a whole style, or building one from a bare font, putting the
 * string into it and letting StyledText size it within a box. The height and width helpers leave
 * the other side at StyledText::kUnlimited.
 */
#include "kit/Geometrics.h"

namespace Geometrics {

QSizeF sizeForWidth(const QString& text, qreal width, qreal height, const StyledText& attributes)
{
    // A copy, so the caller's attributes keep their own text.
    StyledText styled = attributes;
    styled.text = text;
    return styled.sizeForWidth(width, height);
}

qreal heightForWidth(const QString& text, qreal width, const StyledText& attributes)
{
    return sizeForWidth(text, width, StyledText::kUnlimited, attributes).height();
}

qreal widthForHeight(const QString& text, qreal height, const StyledText& attributes)
{
    return sizeForWidth(text, StyledText::kUnlimited, height, attributes).width();
}

QSizeF sizeForWidth(const QString& text, qreal width, qreal height,
                    const std::optional<QFont>& font)
{
    if (!font)
        return {};
    StyledText attributes;
    attributes.font = *font;
    return sizeForWidth(text, width, height, attributes);
}

qreal heightForWidth(const QString& text, qreal width, const std::optional<QFont>& font)
{
    return sizeForWidth(text, width, StyledText::kUnlimited, font).height();
}

qreal widthForHeight(const QString& text, qreal height, const std::optional<QFont>& font)
{
    return sizeForWidth(text, StyledText::kUnlimited, height, font).width();
}

} // namespace Geometrics
