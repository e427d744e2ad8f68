#pragma once
// The transparent layer the canvas lays over itself while the user draws a lasso. It only shows
// the canvas's outline path, as marching ants (a white dashed line under a black one whose dashes
// creep along at every redraw), and for a polygon a small circle at the start point that closes
// the polygon when clicked. The canvas owns the mouse handling; this view never takes mouse
// events. Coordinates are the canvas's (y-up points; the view covers the canvas exactly); they
// cross to Qt's only through geo::YFlip, when drawing and when marking what to redraw.
#include "canvas/LassoOutline.h"
#include "platform/ui/Geometry.h"

#include <QRect>
#include <QWidget>

class TLLassoView : public QWidget {
    Q_OBJECT
public:
    // Side of the square around the start point that closes a polygon.
    static constexpr double kStartPointSide = 14;
    // The dashes creep by this much per redraw and start again once past kPhaseLimit.
    static constexpr double kPhaseStep = 0.1;
    static constexpr double kPhaseLimit = 12;

    explicit TLLassoView(QWidget* parent = nullptr);

    // The path shown; the canvas edits it in place and asks for a redraw.
    LassoOutline& lassoBezierPath() { return lassoBezierPath_; }
    const LassoOutline& lassoBezierPath() const { return lassoBezierPath_; }
    void setLassoBezierPath(const LassoOutline& path) { lassoBezierPath_ = path; }
    // The polygon's first point; the zero point means none.
    geo::Point startPoint() const { return startPoint_; }
    void setStartPoint(geo::Point point) { startPoint_ = point; }
    bool isAnimatedMobable() const { return animatedMovable_; }
    void setAnimatedMovable(bool animated) { animatedMovable_ = animated; }
    bool showStartPoint() const { return showStartPoint_; }
    void setShowStartPoint(bool show);
    // The square around the start point; empty without one.
    geo::Rect startPointLassoRect() const;
    void redraw();

    // The dash phase shared by every lasso view.
    static double dashPhase();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static void advanceDashPhase(bool animated);
    // What the outline (or its last two sides) and the start circle cover, in Qt coordinates.
    QRect drawnBounds(bool tailOnly) const;

    LassoOutline lassoBezierPath_;
    geo::Point startPoint_;
    bool animatedMovable_ = true;
    bool showStartPoint_ = false;
    QRect lastDrawnBounds_;
    QRect lastTailBounds_;
};
