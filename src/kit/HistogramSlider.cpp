// The histogram slider's knobs are plain image views moved only by x; the clamps are applied with
// their bounds in order, so a slider narrower than the knobs' minimum spacing cannot invert them.
#include "kit/HistogramSlider.h"

#include "platform/ui/Animation.h"

#include <QMouseEvent>

#include <algorithm>

namespace {

// Animation of knob moves, in seconds.
constexpr double kKnobAnimationSeconds = 0.15;
// The outer knobs keep this many knob widths between their left edges.
constexpr double kMinimumSpacing = 2.0;

// std::clamp needs its lower bound first; ordering the bounds keeps the call defined when they
// cross, e.g. left knob with w 22 and rightX 20 gives bounds 11 and -2, clamped as [-2, 11].
double clampOrdered(double x, double a, double b)
{
    return std::clamp(x, std::min(a, b), std::max(a, b));
}

// Where x lies within [lo, hi], as 0 to 1; a zero or negative span gives 0 rather than a division
// by zero.
double fractionOf(double x, double lo, double hi)
{
    return hi > lo ? (x - lo) / (hi - lo) : 0.0;
}

} // namespace

HistogramSlider::HistogramSlider(QWidget* parent) : QWidget(parent)
{
    // All three knobs share one skin image.
    const SkinImage image = SkinImage::named(QStringLiteral("adj_mid"));
    leftKnob_ = new SkinImageView(image, this);
    rightKnob_ = new SkinImageView(image, this);
    centerKnob_ = new SkinImageView(image, this);
    layOutKnobs();
}

// Left at the left edge, right flush with the right edge, centre in the middle, placed at once;
// e.g. width 200 puts them at 0, 178 and 89.
void HistogramSlider::layOutKnobs()
{
    const double W = width();
    placeKnob(leftKnob_, 0.0, false);
    placeKnob(rightKnob_, W - kKnobWidth, false);
    placeKnob(centerKnob_, W / 2.0 - kKnobWidth / 2.0, false);
}

void HistogramSlider::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Knobs sit at y 0 (the bottom) at their own height.
    for (SkinImageView* knob : {leftKnob_.data(), rightKnob_.data(), centerKnob_.data()})
        knob->move(knob->x(), height() - static_cast<int>(kKnobHeight));
}

void HistogramSlider::placeKnob(SkinImageView* knob, double x, bool animated)
{
    // x is rounded to a whole pixel; the knob keeps its fixed size against the widget's bottom
    // edge, and a zero duration places it at once.
    const QRect target(static_cast<int>(std::lround(x)), height() - static_cast<int>(kKnobHeight),
                       static_cast<int>(kKnobWidth), static_cast<int>(kKnobHeight));
    Animation::animate(knob, "geometry", target, animated ? kKnobAnimationSeconds : 0.0);
}

HistogramSlider::Knob HistogramSlider::kindOf(const SkinImageView* knob) const
{
    // Anything that is neither outer knob is treated as the centre knob.
    return knob == leftKnob_ ? Knob::Left : knob == rightKnob_ ? Knob::Right : Knob::Centre;
}

double HistogramSlider::valueForX(Knob knob, double x, double w, double W, double leftX,
                                  double rightX)
{
    switch (knob) {
    case Knob::Left:
        // The left value runs over knob centres from w/2 to W - w/2 and stays one knob width left
        // of the right knob; e.g. w 22, W 200, x 100, rightX 178: clamp [11, 156] keeps 100, value
        // 89/178 = 0.5.
        return fractionOf(clampOrdered(x, w / 2.0, rightX - w), w / 2.0, W - w / 2.0);
    case Knob::Right:
        // The pointer is held at least kMinimumSpacing knob widths right of the left knob's x;
        // with leftX 0 and w 22, at 44 or beyond.
        return fractionOf(clampOrdered(x, leftX + kMinimumSpacing * w, W - w / 2.0), w / 2.0,
                          W - w / 2.0);
    case Knob::Centre: {
        // The centre's range is the span between the outer knobs' centres; its fraction is then
        // held within kCentreMinimum and kCentreMaximum.
        const double lo = leftX + w / 2.0;
        const double hi = rightX + w / 2.0;
        return std::clamp(fractionOf(clampOrdered(x, lo, hi), lo, hi), kCentreMinimum,
                          kCentreMaximum);
    }
    }
    // Reached only with a value outside the enum.
    return 0.0;
}

HistogramSlider::Positions HistogramSlider::knobPositions(double left, double right, double centre,
                                                          double w, double W)
{
    // Values map linearly onto x from 0 to W - w; e.g. W 200, w 22, left 0.5 gives 89, and the
    // centre lies its fraction of the way from leftX to rightX.
    const double span = W - w;
    const double leftX = left * span + w / 2.0 - w / 2.0;
    const double rightX = right * span + w / 2.0 - w / 2.0;
    return {leftX, rightX, leftX + (rightX - leftX) * centre};
}

double HistogramSlider::valueForXPosition(double x) const
{
    // Without a selected knob there is no value to compute.
    if (!selectedKnob_)
        return 0.0;
    // Uses the selected knob's real width and the outer knobs' current x, so the clamps follow
    // where the knobs are drawn now.
    return valueForX(kindOf(selectedKnob_), x, selectedKnob_->width(), width(), leftKnob_->x(),
                     rightKnob_->x());
}

void HistogramSlider::setSelectedKnobValue(double value)
{
    if (!selectedKnob_)
        return;
    switch (kindOf(selectedKnob_)) {
    case Knob::Left:
        leftKnobValue_ = value;
        break;
    case Knob::Right:
        rightKnobValue_ = value;
        break;
    case Knob::Centre:
        centerKnobValue_ = value;
        break;
    }
}

void HistogramSlider::validateKnobPositionsAnimated(bool animated)
{
    // The constant width stands in when no knob is selected, as the mapping needs a knob width.
    const double w = selectedKnob_ ? selectedKnob_->width() : kKnobWidth;
    const Positions x =
        knobPositions(leftKnobValue_, rightKnobValue_, centerKnobValue_, w, width());
    placeKnob(leftKnob_, x.left, animated);
    placeKnob(rightKnob_, x.right, animated);
    placeKnob(centerKnob_, x.centre, animated);
}

void HistogramSlider::mousePressEvent(QMouseEvent* event)
{
    // Accepted even when no knob is hit, so the press does not reach the parent.
    event->accept();
    const QPoint position = event->position().toPoint();
    for (SkinImageView* knob : {leftKnob_.data(), rightKnob_.data(), centerKnob_.data()}) {
        // Tested left, right, centre in turn, so where knobs overlap the first hit wins.
        if (knob->geometry().contains(position)) {
            selectedKnob_ = knob;
            // The value is taken from the press's x and all three knobs are re-placed at once.
            setSelectedKnobValue(valueForXPosition(event->position().x()));
            validateKnobPositionsAnimated(false);
            return;
        }
    }
}

void HistogramSlider::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!selectedKnob_)
        return;
    // Placed without animation so the knob keeps up with the pointer.
    setSelectedKnobValue(valueForXPosition(event->position().x()));
    validateKnobPositionsAnimated(false);
}

void HistogramSlider::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Later moves do nothing until a press lands on a knob again.
    selectedKnob_ = nullptr;
}
