#pragma once
// A three-knob range control of the kind that sits under a levels histogram: the left and right
// knobs choose the ends of a range over the whole width (0 to 1), and the centre knob a point
// between them as a fraction of the span from the left knob to the right one (0.1 to 0.9 when
// dragged). The values are plain properties: setting them does not move the knobs, dragging does.
// It sends no action and has no delegate.
//
// The left and right knobs stay at least one and a half knob widths apart; in a slider too narrow
// for that, the knobs simply stay where the clamps still allow.
#include "kit/SkinImageView.h"

#include <QPointer>
#include <QWidget>

class HistogramSlider : public QWidget {
    Q_OBJECT
public:
    // Size of each knob, in points.
    static constexpr double kKnobWidth = 22.0;
    static constexpr double kKnobHeight = 72.0;
    // The centre knob's fraction stays within these when dragged.
    static constexpr double kCentreMinimum = 0.1;
    static constexpr double kCentreMaximum = 0.9;

    explicit HistogramSlider(QWidget* parent = nullptr);
    // Places the knobs at their starting values for the slider's current width.
    void layOutKnobs();

    double leftKnobValue() const { return leftKnobValue_; }
    void setLeftKnobValue(double value) { leftKnobValue_ = value; }
    double rightKnobValue() const { return rightKnobValue_; }
    void setRightKnobValue(double value) { rightKnobValue_ = value; }
    double centerKnobValue() const { return centerKnobValue_; }
    void setCenterKnobValue(double value) { centerKnobValue_ = value; }

    SkinImageView* leftKnob() const { return leftKnob_; }
    SkinImageView* rightKnob() const { return rightKnob_; }
    SkinImageView* centerKnob() const { return centerKnob_; }
    SkinImageView* selectedKnob() const { return selectedKnob_; }
    void setSelectedKnob(SkinImageView* knob) { selectedKnob_ = knob; }
    // Stores value into the selected knob's value; nothing without a selected knob.
    void setSelectedKnobValue(double value);

    // The selected knob's value for a pointer at x (slider coordinates).
    double valueForXPosition(double x) const;
    void validateKnobPositionsAnimated(bool animated);

    // The clamped value for a knob of width w at x, given the other knobs' x positions and the
    // slider's width W (the pure arithmetic behind valueForXPosition).
    enum class Knob { Left, Right, Centre };
    static double valueForX(Knob knob, double x, double w, double W, double leftX, double rightX);
    // Knob x positions for values, in a slider of width W with knobs of width w.
    struct Positions {
        double left, right, centre;
    };
    static Positions knobPositions(double left, double right, double centre, double w, double W);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Knob kindOf(const SkinImageView* knob) const;
    void placeKnob(SkinImageView* knob, double x, bool animated);

    QPointer<SkinImageView> selectedKnob_;
    QPointer<SkinImageView> leftKnob_;
    QPointer<SkinImageView> rightKnob_;
    QPointer<SkinImageView> centerKnob_;
    double leftKnobValue_ = 0.0;
    double rightKnobValue_ = 1.0;
    double centerKnobValue_ = 0.5;
};
