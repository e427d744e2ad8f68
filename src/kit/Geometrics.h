#pragma once
// Text measurement for plain strings: the size a string takes in a box of a width and height,
// with a whole text style or only a font. Styled texts measure themselves (StyledText).
#include "kit/StyledText.h"

#include <QFont>
#include <QSizeF>
#include <QString>
#include <optional>

namespace Geometrics {

QSizeF sizeForWidth(const QString& text, qreal width, qreal height, const StyledText& attributes);
qreal heightForWidth(const QString& text, qreal width, const StyledText& attributes);
qreal widthForHeight(const QString& text, qreal height, const StyledText& attributes);

// Without a font the size is zero, as for a text without attributes.
QSizeF sizeForWidth(const QString& text, qreal width, qreal height,
                    const std::optional<QFont>& font);
qreal heightForWidth(const QString& text, qreal width, const std::optional<QFont>& font);
qreal widthForHeight(const QString& text, qreal height, const std::optional<QFont>& font);

} // namespace Geometrics
