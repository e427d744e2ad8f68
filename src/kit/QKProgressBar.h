#pragma once
// The skinned progress bar: a three-part track ("progress_left", "_center", "_right") and over it
// a three-part fill ("progress_left_fill", ...) as wide as the value's share of the range, at least
// 23 points so that both end caps fit.
#include <QWidget>

class QKProgressBar : public QWidget {
    Q_OBJECT
public:
    // The narrowest fill, in points.
    static constexpr double kMinimumFillWidth = 23.0;

    explicit QKProgressBar(QWidget* parent = nullptr);

    double minValue() const { return minValue_; }
    void setMinValue(double value) { minValue_ = value; }
    double maxValue() const { return maxValue_; }
    void setMaxValue(double value) { maxValue_ = value; }
    double doubleValue() const { return doubleValue_; }
    // Stores the value and redraws.
    void setDoubleValue(double value);

    // Width of the fill for a value in a bar of the given width; 0 draws no fill.
    static double fillWidth(double value, double minimum, double maximum, double width);

    QSize sizeHint() const override { return {200, 12}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double minValue_ = 0.0;
    double maxValue_ = 100.0;
    double doubleValue_ = 0.0;
};
