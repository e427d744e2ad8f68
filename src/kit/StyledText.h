#pragma once
// A text with one style over its whole length: font, colour, paragraph settings (alignment,
// first-line indent, line spacing, maximum line height), baseline offset, a hard drop shadow and an
// underline. It stands for the attributed titles and labels of the kit's controls, which are all
// styled uniformly, and it measures itself the way those controls need (size within a width and
// height, width for a height, height for a width).
//
// Offsets follow the design's y-up convention: a shadow offset of (1, -1) falls one point right
// and one point down; a positive baseline offset raises the text.
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <limits>
#include <optional>

class QPainter;

struct TextShadow {
    QColor color;
    QPointF offset; // y-up
};

class StyledText {
public:
    // The "unlimited" extent of a measurement, the largest finite single-precision value.
    static constexpr qreal kUnlimited = std::numeric_limits<float>::max();

    QString text;
    QFont font;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft;
    qreal firstLineIndent = 0.0;
    qreal lineSpacing = 0.0;       // extra space between lines
    qreal maximumLineHeight = 0.0; // 0: lines keep the font's height
    qreal baselineOffset = 0.0;    // y-up
    std::optional<TextShadow> shadow;
    bool underline = false;

    bool isEmpty() const { return text.isEmpty(); }

    // The size the text takes when laid out in a box of that width and height (lines that do not
    // fit the height are not counted); the zero size for an empty text. A trailing line break adds
    // no height.
    QSizeF sizeForWidth(qreal width, qreal height) const;
    qreal heightForWidth(qreal width) const { return sizeForWidth(width, kUnlimited).height(); }
    qreal widthForHeight(qreal height) const { return sizeForWidth(kUnlimited, height).width(); }

    // Draws the text laid out from the top of rect, wrapping at its width (lines are aligned within
    // it); the shadow first, then the text.
    void draw(QPainter& painter, const QRectF& rect) const;
    // Draws the text vertically centred in rect.
    void drawCentred(QPainter& painter, const QRectF& rect) const;

    // A copy with another colour (the underline follows the text colour).
    StyledText withColor(const QColor& newColor) const;
};
