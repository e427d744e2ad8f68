#pragma once
// The thin gradient line along a slider's track: from a start colour to an end colour, or through
// a list of colours (the hue spectrum), at an angle in degrees (0 left to right, 180 right to
// left). Without colours it draws nothing.
#include <QColor>
#include <QLinearGradient>
#include <QList>
#include <QWidget>

#include <optional>

class TLSliderGradientView : public QWidget {
    Q_OBJECT
public:
    explicit TLSliderGradientView(QWidget* parent = nullptr);

    QColor startColor() const { return startColor_; }
    void setStartColor(const QColor& color);
    QColor endColor() const { return endColor_; }
    void setEndColor(const QColor& color);
    QList<QColor> colors() const { return colorsArray_; }
    // Replaces both single colours.
    void setColors(const QList<QColor>& colors);
    double angle() const { return angle_; }
    void setAngle(double degrees);

    // The gradient drawn, built on first need; nothing when there are no colours.
    const std::optional<QLinearGradient>& gradient();
    void resetGradient();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void forceRebuild();

    QColor startColor_;
    QColor endColor_;
    QList<QColor> colorsArray_;
    bool forceColorChange_ = false;
    std::optional<QLinearGradient> gradient_;
    double angle_ = 0.0;
};
