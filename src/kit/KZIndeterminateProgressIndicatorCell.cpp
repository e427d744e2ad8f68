// Twelve-spoke drawing. Radii follow the cell's size: 0.23 to 0.38 of it from 32 points up, 0.27
// to 0.48 below, with lines 0.08 of it wide and round caps. Sizes are single precision, as the
// look was tuned with them.
#include "kit/KZIndeterminateProgressIndicatorCell.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Number of spokes and the angle between two, in degrees.
constexpr int kSpokes = 12;
// Twelve spokes of 30 degrees make a full circle.
constexpr double kSpokeStep = 30.0;
// Angle of the opaque spoke when the phase is 0 (straight up).
constexpr double kTopAngle = 270.0;

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

void KZIndeterminateProgressIndicatorCell::setDoubleValue(double value)
{
    // Compared before clamping, so only an exact repeat is skipped; e.g. 1.3 is stored as 1.
    if (value == doubleValue_)
        return;
    doubleValue_ = std::clamp(value, 0.0, 1.0);
}

void KZIndeterminateProgressIndicatorCell::setObjectValue(const QVariant& value)
{
    // An invalid or non-convertible value stops the spinning rather than keeping the old state.
    spinning_ = value.isValid() && value.canConvert<bool>() ? value.toBool() : false;
}

void KZIndeterminateProgressIndicatorCell::setColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    red_ = green_ = blue_ = 1.0f;
}

KZIndeterminateProgressIndicatorCell::SpokeGeometry
KZIndeterminateProgressIndicatorCell::spokeGeometry(const QRectF& frame, bool flipped) const
{
    const float size = static_cast<float>(std::min(frame.width(), frame.height()));
    // Mirrors the angles so the opaque spoke points up and the fade runs the same way on screen
    // whether y points down or up.
    const double direction = flipped ? 1.0 : -1.0;
    SpokeGeometry geometry;
    geometry.centre = QPointF(frame.x() + size / 2.0, frame.y() + frame.height() / 2.0);
    const bool large = size >= 32.0f;
    geometry.innerRadius = (large ? 0.23f : 0.27f) * size;
    geometry.outerRadius = (large ? 0.38f : 0.48f) * size;
    geometry.lineWidth = 0.08f * size;
    // The phase snaps to the nearest twelfth; e.g. 0.2 gives step 2, so flipped the opaque spoke
    // starts at 330 degrees, 60 past the top.
    const double step = std::round(doubleValue_ / (1.0 / 12.0));
    geometry.startAngleDegrees =
        (spinning_ ? step * kSpokeStep + kTopAngle : kTopAngle) * direction;
    return geometry;
}

double KZIndeterminateProgressIndicatorCell::spokeAlpha(int spoke)
{
    // Fades with the square root of the index: spoke 0 is 1, spoke 4 is 0.5, spoke 11 about 0.17.
    return 1.0 - 0.25 * std::sqrt(double(spoke));
}

void KZIndeterminateProgressIndicatorCell::drawWithFrame(QPainter& painter, const QRectF& frame,
                                                         bool flipped) const
{
    drawInteriorWithFrame(painter, frame, flipped);
}

void KZIndeterminateProgressIndicatorCell::drawInteriorWithFrame(QPainter& painter,
                                                                 const QRectF& frame,
                                                                 bool flipped) const
{
    // Stopped and hidden when stopped: nothing is drawn.
    if (!spinning_ && !displayedWhenStopped_)
        return;
    const SpokeGeometry geometry = spokeGeometry(frame, flipped);
    const double direction = flipped ? 1.0 : -1.0;
    // Saved and restored so the pen and antialiasing stay out of the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    double angle = geometry.startAngleDegrees;
    for (int spoke = 0; spoke < kSpokes; ++spoke) {
        // Every spoke has the same components; only its alpha changes.
        QColor stroke = QColor::fromRgbF(red_, green_, blue_);
        stroke.setAlphaF(float(spokeAlpha(spoke)));
        painter.setPen(QPen(stroke, geometry.lineWidth, Qt::SolidLine, Qt::RoundCap));
        const QPointF unit(std::cos(radians(angle)), std::sin(radians(angle)));
        painter.drawLine(geometry.centre + unit * geometry.innerRadius,
                         geometry.centre + unit * geometry.outerRadius);
        // Each following spoke is one step against the turning direction, so the fade trails
        // behind the opaque spoke.
        angle -= kSpokeStep * direction;
    }
    painter.restore();
}
