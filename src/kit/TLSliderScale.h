#pragma once
// The numbers behind a slider: its bounds, the percentage scale R over which the whole range reads
// 0 to R, and the three ways its value is shown (a percentage, a percentage signed around the
// middle, or the value itself through a printf format). Kept apart from the widget so the
// conversions can be checked as tables. Percentages are computed in single precision, as the
// slider has always shown them.
#include <QString>
#include <QVariantMap>

#include <cstdint>

class TLSliderScale {
public:
    double minValue = 0.0;
    double maxValue = 1.0;
    std::uint64_t maxValueRange = 100;
    bool showNegativeValue = true;
    bool showRealValue = false;
    QString format = QStringLiteral("%.f");

    // The value as a percentage of the range: round(R x (value - min) / (max - min)), truncated to
    // an integer; 0 when the bounds are equal.
    std::int64_t percentFromValue(double value) const;
    // The value a percentage stands for (a signed percentage counts from the middle, floor(R/2)).
    double valueFromPercent(double percent) const;
    // The value as the value field shows it.
    QString text(double value) const;
    // The value held to [min, max].
    double clamped(double value) const;
    // The value under a pointer at x, for a track starting at trackX of trackWidth and a knob
    // knobWidth wide whose centre follows the pointer.
    double valueForXPosition(double x, double trackX, double trackWidth, double knobWidth) const;
    // The knob's x for value: trackX + round((trackWidth - knobWidth) x fraction of the range).
    double knobX(double value, double trackX, double trackWidth, double knobWidth) const;
    // The bounds the value field lets the user type ("kMinValue", "kMaxValue",
    // "kShowNegativeValue").
    QVariantMap valueFieldBounds() const;

    // A printf format with exactly one floating-point conversion is used as given; any other
    // falls back to "%.f".
    static bool isUsableFormat(const QString& format);
    static QString formatted(const QString& format, double value);
};
