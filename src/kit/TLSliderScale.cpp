// Slider arithmetic. A range of zero width reads as 0 per cent and puts the knob at the start
// instead of dividing by zero.
#include "kit/TLSliderScale.h"

#include "kit/QKTextEditFilter.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Negative when the bounds are reversed; zero for an empty range.
double span(const TLSliderScale& scale)
{
    return scale.maxValue - scale.minValue;
}

std::int64_t halfRange(const TLSliderScale& scale)
{
    // Integer division: a range of 101 gives 50.
    return static_cast<std::int64_t>(scale.maxValueRange / 2);
}

} // namespace

std::int64_t TLSliderScale::percentFromValue(double value) const
{
    if (span(*this) == 0.0)
        return 0;
    // Computed in float; bounds 0 to 1, value 0.25, range 100 gives 25.
    const float fraction = static_cast<float>((value - minValue) / span(*this));
    return static_cast<std::int64_t>(std::round(static_cast<float>(maxValueRange) * fraction));
}

double TLSliderScale::valueFromPercent(double percent) const
{
    // At least 1 so a zero range cannot divide by zero; signed numbers are shifted by half the
    // range first.
    const double range = static_cast<double>(std::max<std::uint64_t>(maxValueRange, 1));
    const double fromStart =
        showNegativeValue ? static_cast<double>(halfRange(*this)) + percent : percent;
    return minValue + span(*this) * fromStart / range;
}

QString TLSliderScale::text(double value) const
{
    if (showRealValue)
        return formatted(format, value);
    const std::int64_t percent = percentFromValue(value);
    if (!showNegativeValue)
        return formatted(format, static_cast<double>(percent));
    // Percent 60 with range 100 gives "+10"; zero prints without a sign.
    const std::int64_t signedPercent = percent - halfRange(*this);
    return signedPercent == 0 ? QStringLiteral("0")
                              : QString::asprintf("%+lld", static_cast<long long>(signedPercent));
}

double TLSliderScale::clamped(double value) const
{
    // Bounds are ordered first, so reversed min and max still clamp.
    return std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

double TLSliderScale::valueForXPosition(double x, double trackX, double trackWidth,
                                        double knobWidth) const
{
    // The knob's centre travels from lo to hi; trackX 50, width 100, knob 10 give 55 to 145, and x
    // 100 gives 45/90, halfway along.
    const double lo = trackX + knobWidth / 2.0;
    const double hi = trackX + trackWidth - knobWidth / 2.0;
    if (x < lo)
        return minValue;
    // A track no wider than the knob returns the minimum for every x inside.
    if (x > hi || hi <= lo)
        return x > hi ? maxValue : minValue;
    return minValue + (x - lo) * span(*this) / (trackWidth - knobWidth);
}

double TLSliderScale::knobX(double value, double trackX, double trackWidth, double knobWidth) const
{
    const double fraction = span(*this) == 0.0 ? 0.0 : (clamped(value) - minValue) / span(*this);
    // Value 0.5 on that track gives 50 + round(90 × 0.5) = 95.
    return trackX + std::round(static_cast<float>((trackWidth - knobWidth) * fraction));
}

QVariantMap TLSliderScale::valueFieldBounds() const
{
    double minimum = 0.0;
    double maximum = static_cast<double>(maxValueRange);
    if (showRealValue && showNegativeValue) {
        // Bounds 0 to 1 give -0.5 to 0.5.
        minimum = minValue - span(*this) / 2.0;
        maximum = maxValue + minimum;
    } else if (showRealValue) {
        minimum = minValue;
        maximum = maxValue;
    } else if (showNegativeValue) {
        // Range 100 gives -50 to 50.
        maximum = static_cast<double>(maxValueRange) / 2.0;
        minimum = -maximum;
    }
    return {{QKTextEditFilter::kMinValue, static_cast<float>(minimum)},
            {QKTextEditFilter::kMaxValue, static_cast<float>(maximum)},
            {QKTextEditFilter::kShowNegativeValue, showNegativeValue}};
}

bool TLSliderScale::isUsableFormat(const QString& format)
{
    // Literal text and "%%" around one conversion such as %.f, %5.1f, %+g or %e.
    static const QRegularExpression kUsable(
        QStringLiteral("^(?:[^%]|%%)*%[-+ #0]*\\d*(?:\\.\\d*)?[fFgGeE](?:[^%]|%%)*$"));
    return kUsable.match(format).hasMatch();
}

QString TLSliderScale::formatted(const QString& format, double value)
{
    // Any format failing the check falls back to "%.f", no decimals.
    const QString& used = isUsableFormat(format) ? format : QStringLiteral("%.f");
    return QString::asprintf(used.toUtf8().constData(), value);
}
