#pragma once
// The custom title bar's view: it paints the bar (the window's drawing block, or a grey gradient
// with rounded top corners, an optional baseline separator and a fine noise), and a double-click
// (the second press of a double-click) on it minimises the window when the
// "AppleMiniaturizeOnDoubleClick" setting is on.
#include <QWidget>

class QImage;

class TLTitlebarView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kMiniaturizeOnDoubleClickKey =
        QStringLiteral("AppleMiniaturizeOnDoubleClick");
    // Radius of the rounded top corners, in points.
    static constexpr double kCornerRadius = 4.0;

    explicit TLTitlebarView(QWidget* parent = nullptr);

    // The bar's outline: the bounds with rounded top corners.
    static QPainterPath clippingPath(const QRectF& bounds);
    void drawNoiseWithOpacity(QPainter& painter, double opacity);
    // The noise tile, made once per process.
    static const QImage& noiseImage();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void drawDefaultBar(QPainter& painter, bool drawsAsMain);
};
