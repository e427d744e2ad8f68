// Nine-part and three-part drawing of skin images, and pattern fills.
#include "kit/SkinDrawing.h"

#include <QPainter>

#include <algorithm>

namespace SkinDrawing {

namespace {

// Sizes of the two fixed ends of a span, shrunk in proportion when the span is shorter.
std::pair<qreal, qreal> fittedEnds(qreal start, qreal end, qreal span)
{
    // The first test covers ends that already fit, and the second avoids dividing by zero. For
    // example, ends of 10 and 30 in a span of 20 give a scale of 0.5, so the ends become 5 and 15.
    const qreal total = start + end;
    if (total <= span || total <= 0.0)
        return {start, end};
    const qreal scale = span / total;
    return {start * scale, end * scale};
}

// The three spans [a, a+first), [a+first, b-last), [b-last, b) of an axis.
std::array<std::pair<qreal, qreal>, 3> spans(qreal a, qreal b, qreal first, qreal last)
{
    // Each pair is (position, length), not (start, end). For example, a=0, b=100, first=10 and
    // last=20 give (0,10), (10,70) and (80,20). When the ends shrink to fit, the centre's length
    // is 0.
    const auto [start, end] = fittedEnds(first, last, b - a);
    return {{{a, start}, {a + start, b - a - start - end}, {b - end, end}}};
}

} // namespace

NineParts nineParts(const QStringList& names)
{
    NineParts parts;
    // Names past the ninth are ignored. Missing names leave null images, which draw nothing.
    for (int i = 0; i < 9 && i < names.size(); ++i)
        parts[i] = SkinImage::named(names[i]);
    return parts;
}

ThreeParts threeParts(const QString& start, const QString& centre, const QString& end)
{
    return {SkinImage::named(start), SkinImage::named(centre), SkinImage::named(end)};
}

bool allExist(const ThreeParts& parts)
{
    return std::all_of(parts.begin(), parts.end(),
                       [](const SkinImage& part) { return !part.isNull(); });
}

void drawNinePart(QPainter& painter, const QRectF& rect, const NineParts& parts, qreal opacity)
{
    if (rect.isEmpty())
        return;
    // Only the top-left and bottom-right corners size the columns and rows. The other corners are
    // stretched into the cells these two define.
    const QSizeF topLeft = parts[0].size();
    const QSizeF bottomRight = parts[8].size();
    const auto columns = spans(rect.left(), rect.right(), topLeft.width(), bottomRight.width());
    const auto rows = spans(rect.top(), rect.bottom(), topLeft.height(), bottomRight.height());
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRectF cell(columns[column].first, rows[row].first, columns[column].second,
                              rows[row].second);
            // row * 3 + column walks the NineParts order row by row, from top-left to
            // bottom-right.
            parts[row * 3 + column].draw(painter, cell, opacity);
        }
    }
}

void drawThreePart(QPainter& painter, const QRectF& rect, const ThreeParts& parts,
                   Qt::Orientation orientation, qreal opacity)
{
    // An empty rectangle draws nothing, which also keeps spans away from zero or negative lengths.
    if (rect.isEmpty())
        return;
    if (orientation == Qt::Horizontal) {
        const auto cells =
            spans(rect.left(), rect.right(), parts[0].size().width(), parts[2].size().width());
        for (int i = 0; i < 3; ++i)
            parts[i].draw(painter,
                          QRectF(cells[i].first, rect.top(), cells[i].second, rect.height()),
                          opacity);
        return;
    }
    const auto cells =
        spans(rect.top(), rect.bottom(), parts[0].size().height(), parts[2].size().height());
    for (int i = 0; i < 3; ++i)
        parts[i].draw(painter, QRectF(rect.left(), cells[i].first, rect.width(), cells[i].second),
                      opacity);
}

SkinImage threePartImage(const ThreeParts& parts, QSizeF size, Qt::Orientation orientation)
{
    // The parts and orientation are captured by value, so the image keeps drawing after the
    // caller's array is gone.
    return SkinImage::composed(size, [parts, orientation](QPainter& painter, const QRectF& rect) {
        drawThreePart(painter, rect, parts, orientation);
    });
}

QBrush patternBrush(const QString& imageName, QPointF origin)
{
    const SkinImage image = SkinImage::named(imageName);
    if (image.isNull())
        return Qt::NoBrush;
    // The tile is the image rendered at scale 1, so one tile is its natural size in pixels.
    QBrush brush(image.toImage());
    // A tile corner sits on origin; the grid repeats from there in every direction.
    brush.setTransform(QTransform::fromTranslate(origin.x(), origin.y()));
    return brush;
}

} // namespace SkinDrawing
