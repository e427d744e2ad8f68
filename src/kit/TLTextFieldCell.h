#pragma once
// A text cell for lists and tables: the text is centred vertically in the cell and, in a selected
// row, drawn white on a dark selection.
#include "kit/StyledText.h"

#include <QStyledItemDelegate>

class TLTextFieldCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The rectangle the text is drawn in: bounds, narrowed to the text's height and centred when
    // the text is lower than bounds.
    static QRectF titleRectForBounds(const QRectF& bounds, const StyledText& text);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // The styled text of an item as this cell draws it (white when highlighted on a dark
    // selection).
    static StyledText itemText(const QStyleOptionViewItem& option, const QModelIndex& index,
                               bool highlighted);
};
