#pragma once
// The skinned scroller of the main window and the painting canvas: a 27-point bar with a thin
// slot and knob drawn from three-part skin images, no arrows, and a backdrop image ("scroll_back")
// shown while the scroller is disabled. It tells its scroll view it is 13 points wide
// (scrollerWidth), as the layouts of its owners expect.
//
// It keeps QScrollBar's value model and signals, but draws and tracks its own knob so that what
// is drawn is what the pointer grabs.
#include <QRectF>
#include <QScrollBar>

class SkinImageView;

class TLScroller : public QScrollBar {
    Q_OBJECT
public:
    // The thickness of the bar itself.
    static constexpr double kThickness = 27.0;
    // The smallest knob length, so that the knob's end caps always fit.
    static constexpr double kMinimumKnobLength = 20.0;

    explicit TLScroller(Qt::Orientation orientation, QWidget* parent = nullptr);

    static double scrollerWidth() { return 13.0; }
    static double scrollerWidthForControlSize(int /*controlSize*/) { return scrollerWidth(); }

    // True when the bar is wider than high.
    bool isHorizontal() const { return width() > height(); }

    // The slot (the whole bar: there are no arrows) and the knob, in the bar's coordinates; the
    // knob is empty when there is nothing to scroll.
    QRectF knobSlotRect() const;
    QRectF knobRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void drawKnobSlot(QPainter& painter);
    void drawKnobSlotInRect(QPainter& painter, const QRectF& rect, bool highlight);
    void drawKnob(QPainter& painter);
    void updateBackdrop();
    // Position along the bar's length of a point of the bar.
    double alongBar(QPointF point) const;
    int valueForKnobStart(double knobStart) const;

    SkinImageView* backdrop_ = nullptr;
    double dragOffset_ = -1.0; // pointer position within the knob while dragging; -1 when not
};
