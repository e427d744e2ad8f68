// Cursors from skin images: drawn at the device pixel ratio asked for and shown at their size in
// points, the hot spot in points, and the fallback for a name the skin lacks.
#include "kit/SkinCursor.h"
#include "kit/SkinImage.h"

#include <QPixmap>
#include <gtest/gtest.h>

namespace {

TEST(SkinCursor, IsDrawnAtTheRatioAndKeepsItsSizeAndHotSpotInPoints)
{
    const QSizeF points = SkinImage::named("lasso_cursor").size();
    ASSERT_FALSE(points.isEmpty());
    struct Case {
        qreal ratio;
        std::optional<QPointF> hotSpot;
        QPoint expectedHotSpot;
    };
    const QPoint middle(int(points.width() / 2), int(points.height() / 2));
    const Case cases[] = {{1.0, {}, middle}, {2.0, {}, middle}, {2.0, QPointF(3, 4), QPoint(3, 4)}};
    for (const Case& c : cases) {
        const QCursor cursor =
            SkinCursor::named("lasso_cursor", QCursor(Qt::CrossCursor), c.hotSpot, c.ratio);
        const QPixmap pixmap = cursor.pixmap();
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << c.ratio;
        EXPECT_EQ(pixmap.devicePixelRatio(), c.ratio);
        EXPECT_EQ(pixmap.size(), (points * c.ratio).toSize()) << c.ratio;
        EXPECT_EQ(pixmap.deviceIndependentSize(), points) << c.ratio;
        EXPECT_EQ(cursor.hotSpot(), c.expectedHotSpot) << c.ratio;
    }
}

TEST(SkinCursor, AMissingImageGivesTheFallback)
{
    EXPECT_EQ(SkinCursor::named("no_such_cursor", QCursor(Qt::CrossCursor)).shape(),
              Qt::CrossCursor);
}

} // namespace
