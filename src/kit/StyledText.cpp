// Layout of styled text with QTextLayout: one paragraph per line break, wrapped at the box width,
// the first line indented, every line aligned on its own. A maximum line height shortens a line's
// box without moving its descent, so tall ascenders may rise above the box, as with the controls'
// 13-point title lines.
#include "kit/StyledText.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A kept line's box in layout coordinates, its height already capped by any maximum line height;
// indent is non-zero only for the text's very first line.
struct LaidOutLine {
    QTextLine line;
    qreal top = 0.0;
    qreal height = 0.0;
    qreal indent = 0.0;
};

// The QTextLayouts live here because each QTextLine in lines is a handle into its paragraph's
// layout.
struct Layout {
    std::vector<std::unique_ptr<QTextLayout>> paragraphs;
    std::vector<LaidOutLine> lines;
    QSizeF used;
};

QFont effectiveFont(const StyledText& styled)
{
    QFont font = styled.font;
    font.setUnderline(styled.underline);
    return font;
}

// A maximum of zero keeps the font's height; otherwise a 17-point line with a maximum of 15 gets a
// 15-point box.
qreal lineBoxHeight(const StyledText& styled, const QTextLine& line)
{
    const qreal natural = line.height();
    if (styled.maximumLineHeight > 0.0)
        return std::min(natural, styled.maximumLineHeight);
    return natural;
}

// Lays out every line that fits in width x height.
Layout layOut(const StyledText& styled, qreal width, qreal height)
{
    Layout result;
    QString text = styled.text;
    // Dropping one trailing break keeps it from making an empty paragraph whose line would add
    // height.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    qreal y = 0.0;
    bool firstLine = true;
    bool full = false;
    for (const QString& paragraphText : text.split(QLatin1Char('\n'))) {
        auto paragraph = std::make_unique<QTextLayout>(paragraphText, effectiveFont(styled));
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        paragraph->setTextOption(option);
        paragraph->beginLayout();
        // full carries across paragraphs: after an overflow no later paragraph gets lines.
        while (!full) {
            QTextLine line = paragraph->createLine();
            if (!line.isValid())
                break;
            const qreal indent = firstLine ? styled.firstLineIndent : 0.0;
            // The 1e7 cap makes kUnlimited finite; width 100 with indent 20 wraps at 80.
            line.setLineWidth(std::max<qreal>(0.0, std::min<qreal>(width, 1e7) - indent));
            const qreal boxHeight = lineBoxHeight(styled, line);
            const qreal top = firstLine ? 0.0 : y + styled.lineSpacing;
            // With height 30, two 15-point lines and no spacing, both fit; the tolerance absorbs
            // rounding.
            if (top + boxHeight > height + 0.001) {
                full = true;
                break;
            }
            result.lines.push_back({line, top, boxHeight, indent});
            result.used.setWidth(std::max(result.used.width(), indent + line.naturalTextWidth()));
            y = top + boxHeight;
            firstLine = false;
        }
        paragraph->endLayout();
        result.paragraphs.push_back(std::move(paragraph));
        if (full)
            break;
    }
    result.used.setHeight(y);
    return result;
}

qreal alignedX(const StyledText& styled, const LaidOutLine& laidOut, qreal width)
{
    // Width 100, no indent and a 60-point line: centred text starts at 20, right-aligned text at
    // 40.
    const qreal room = width - laidOut.indent - laidOut.line.naturalTextWidth();
    if (styled.alignment & Qt::AlignHCenter)
        return laidOut.indent + room / 2.0;
    if (styled.alignment & Qt::AlignRight)
        return laidOut.indent + room;
    return laidOut.indent;
}

void drawLines(QPainter& painter, const StyledText& styled, const Layout& layout,
               const QRectF& rect, QPointF offset, const QColor& color)
{
    painter.setPen(color);
    for (const LaidOutLine& laidOut : layout.lines) {
        // The descent stays at the bottom of the line box; the baseline offset raises the line.
        const qreal baseline =
            laidOut.top + laidOut.height - laidOut.line.descent() - styled.baselineOffset;
        // Top 0, box height 15, descent 4 and baseline offset 1 put the baseline at 10; the line
        // is drawn from 10 minus its ascent.
        const QPointF position(rect.left() + alignedX(styled, laidOut, rect.width()),
                               rect.top() + baseline - laidOut.line.ascent());
        laidOut.line.draw(&painter, position + offset);
    }
}

} // namespace

QSizeF StyledText::sizeForWidth(qreal width, qreal height) const
{
    if (text.isEmpty())
        return {0.0, 0.0};
    const QSizeF used = layOut(*this, width, height).used;
    // Width rounds up to the next hundredth, 57.123 to 57.13; height stays exact.
    return {std::ceil(used.width() * 100.0) / 100.0, used.height()};
}

void StyledText::draw(QPainter& painter, const QRectF& rect) const
{
    if (text.isEmpty())
        return;
    // Unlimited height: every line is drawn, even past the bottom of rect.
    const Layout layout = layOut(*this, rect.width(), kUnlimited);
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Negating y turns the y-up offset (1, -1) into one right, one down; the shadow goes first so
    // the text covers it.
    if (shadow && shadow->color.alpha() > 0)
        drawLines(painter, *this, layout, rect, QPointF(shadow->offset.x(), -shadow->offset.y()),
                  shadow->color);
    drawLines(painter, *this, layout, rect, {}, color);
    painter.restore();
}

void StyledText::drawCentred(QPainter& painter, const QRectF& rect) const
{
    // A 16-point text in a 40-point rect starts 12 below its top; a taller text starts above it.
    const qreal textHeight = sizeForWidth(rect.width(), kUnlimited).height();
    draw(painter, QRectF(rect.left(), rect.top() + (rect.height() - textHeight) / 2.0, rect.width(),
                         textHeight));
}

StyledText StyledText::withColor(const QColor& newColor) const
{
    StyledText copy = *this;
    copy.color = newColor;
    return copy;
}
