#pragma once
// The classic twelve-spoke busy indicator, drawn for a given phase (0 to 1): the first spoke is
// opaque and the eleven after it fade; each twelfth of the phase turns the pattern by one spoke.
// The owner advances the phase from a timer every animationDelay seconds.
#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QVariant>

class QPainter;

class KZIndeterminateProgressIndicatorCell {
public:
    // Where and how large the spokes are drawn in a frame.
    struct SpokeGeometry {
        QPointF centre;
        double innerRadius = 0.0;
        double outerRadius = 0.0;
        double lineWidth = 0.0;
        double startAngleDegrees = 0.0; // of the opaque spoke
    };

    KZIndeterminateProgressIndicatorCell() = default;

    double doubleValue() const { return doubleValue_; }
    // Stored clamped to [0, 1]; the current value again changes nothing.
    void setDoubleValue(double value);
    double animationDelay() const { return animationDelay_; }
    void setAnimationDelay(double seconds) { animationDelay_ = seconds; }
    bool isDisplayedWhenStopped() const { return displayedWhenStopped_; }
    void setDisplayedWhenStopped(bool displayed) { displayedWhenStopped_ = displayed; }
    bool isSpinning() const { return spinning_; }
    void setSpinning(bool spinning) { spinning_ = spinning; }
    // Spinning becomes the value as a boolean when it converts to one, else false.
    void setObjectValue(const QVariant& value);

    // The stored colour. The spokes are always drawn white: setting a colour resets the stroke
    // components to 1.
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    float redComponent() const { return red_; }
    float greenComponent() const { return green_; }
    float blueComponent() const { return blue_; }

    // flipped: the view's y axis points down (every Qt widget); false for y-up drawing.
    SpokeGeometry spokeGeometry(const QRectF& frame, bool flipped = true) const;
    // Alpha of spoke i (0 to 11).
    static double spokeAlpha(int spoke);

    void drawWithFrame(QPainter& painter, const QRectF& frame, bool flipped = true) const;
    void drawInteriorWithFrame(QPainter& painter, const QRectF& frame, bool flipped = true) const;

private:
    double doubleValue_ = 0.0;
    double animationDelay_ = 1.0 / 12.0;
    bool displayedWhenStopped_ = true;
    bool spinning_ = false;
    QColor color_ = Qt::white;
    float red_ = 1.0f;
    float green_ = 1.0f;
    float blue_ = 1.0f;
};
