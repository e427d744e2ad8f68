// The vertically centred text cell.
#include "kit/TLTextFieldCell.h"

#include <QPainter>

namespace {
// The dark selection behind a highlighted row.
const QColor kSelectionColor = QColor::fromRgbF(0.22f, 0.22f, 0.22f, 1.0f);
// Horizontal padding of the text, in points.
constexpr double kTextInset = 2.0;
} // namespace

QRectF TLTextFieldCell::titleRectForBounds(const QRectF& bounds, const StyledText& text)
{
    // The height is measured at the bounds' width, so wrapped text counts every line.
    const double textHeight = text.heightForWidth(bounds.width());
    // Text as high as the bounds or higher is given the bounds unchanged and is not moved.
    if (textHeight >= bounds.height())
        return bounds;
    // Bounds at y = 0 and 20 high with text 14 high put the text at y = 3, 14 high.
    return {bounds.x(), bounds.y() + (bounds.height() - textHeight) / 2.0, bounds.width(),
            textHeight};
}

StyledText TLTextFieldCell::itemText(const QStyleOptionViewItem& option, const QModelIndex& index,
                                     bool highlighted)
{
    StyledText text;
    text.text = index.data(Qt::DisplayRole).toString();
    text.font = option.font;
    const QVariant foreground = index.data(Qt::ForegroundRole);
    // The item's own foreground brush wins over the palette; a highlight overrides both with
    // white.
    text.color = foreground.isValid() ? foreground.value<QBrush>().color()
                                      : option.palette.color(QPalette::Text);
    if (highlighted)
        text.color = Qt::white;
    return text;
}

void TLTextFieldCell::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    const bool highlighted = option.state & QStyle::State_Selected;
    // save and restore keep the fill and text drawing from changing the painter the view goes on
    // using.
    painter->save();
    if (highlighted)
        painter->fillRect(option.rect, kSelectionColor);
    const StyledText text = itemText(option, index, highlighted);
    // The text is inset 2 points on each side: a cell 100 wide draws text in 96.
    const QRectF bounds = QRectF(option.rect).adjusted(kTextInset, 0, -kTextInset, 0);
    text.draw(*painter, titleRectForBounds(bounds, text));
    painter->restore();
}
