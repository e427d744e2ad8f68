#pragma once
// The frame of an attached popover window: a rounded, bordered, pattern-filled outline with an
// arrow that points at the spot the popover belongs to. It converts between the window's frame
// and the rectangle left for content, and builds the outline.
//
// Arrow positions (popoverPosition): 0 right edge, middle; 1 top, middle; 2 left, middle;
// 3 bottom, middle; 4 right near the bottom; 5 right near the top; 6 left near the bottom;
// 7 left near the top; 8 bottom near the right; 9 bottom near the left; 10 top near the right;
// 11 top near the left. Any other value has no arrow side.
//
// Everything is y-up with the origin at the bottom left (of the frame view for attachmentPoint
// and drawing); the arrow's space is its height plus the distance, taken from the arrow's side.
#include "platform/ui/Geometry.h"

#include <QBrush>
#include <QColor>
#include <QPainterPath>
#include <QWidget>

class TLPopoverWindowFrame : public QWidget {
    Q_OBJECT
public:
    enum class ArrowSide { None, Right, Top, Left, Bottom };
    static ArrowSide arrowSide(int popoverPosition);

    explicit TLPopoverWindowFrame(QWidget* parent = nullptr);

    int popoverPosition() const { return popoverPosition_; }
    void setPopoverPosition(int position) { popoverPosition_ = position; }
    double distance() const { return distance_; }
    void setDistance(double distance) { distance_ = distance; }
    QColor borderColor() const { return borderColor_; }
    void setBorderColor(const QColor& color) { borderColor_ = color; }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width) { borderWidth_ = width; }
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius) { cornerRadius_ = radius; }
    bool drawsArrow() const { return drawsArrow_; }
    void setDrawsArrow(bool draws) { drawsArrow_ = draws; }
    double arrowWidth() const { return arrowWidth_; }
    void setArrowWidth(double width) { arrowWidth_ = width; }
    double arrowHeight() const { return arrowHeight_; }
    void setArrowHeight(double height) { arrowHeight_ = height; }
    bool drawRoundCornerBesideArrow() const { return drawRoundCornerBesideArrow_; }
    void setDrawRoundCornerBesideArrow(bool round) { drawRoundCornerBesideArrow_ = round; }
    double viewMargin() const { return viewMargin_; }
    void setViewMargin(double margin) { viewMargin_ = margin; }
    // The fill: the "popover_pattern" image as a pattern by default.
    QBrush backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QBrush& brush) { backgroundColor_ = brush; }

    // The space the arrow takes on its side: its height plus the distance.
    double arrowSpace() const { return arrowHeight_ + distance_; }
    geo::Rect contentRectForFrameRect(const geo::Rect& frame) const;
    geo::Rect frameRectForContentRect(const geo::Rect& content) const;
    geo::Point attachmentPointForRect(const geo::Rect& rect) const;
    // The attachment point of the view's bounds.
    geo::Point attachmentPoint() const;

    // The outline around a content rectangle, clockwise from the top-left corner, y-up.
    QPainterPath popoverFramePathForContentRect(const geo::Rect& content) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void appendArrowToPath(QPainterPath& path) const;
    // Whether the corner next to these arrow positions is rounded.
    bool roundsCornerBeside(int positionA, int positionB) const;

    int popoverPosition_ = 1;
    double distance_ = 0.0;
    QColor borderColor_ = Qt::white;
    double borderWidth_ = 2.0;
    double cornerRadius_ = 8.0;
    bool drawsArrow_ = true;
    double arrowWidth_ = 20.0;
    double arrowHeight_ = 16.0;
    bool drawRoundCornerBesideArrow_ = true;
    double viewMargin_ = 2.0;
    QBrush backgroundColor_;
};
