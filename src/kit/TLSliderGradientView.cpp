// The gradient is laid out along the line through the view's centre at the angle, from edge to
// edge, with its colours spread evenly; y-up angles as the design gives them (90 bottom to top).
#include "kit/TLSliderGradientView.h"

#include <QPainter>

#include <cmath>
#include <numbers>

TLSliderGradientView::TLSliderGradientView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TLSliderGradientView::forceRebuild()
{
    forceColorChange_ = true;
    update();
}

void TLSliderGradientView::setStartColor(const QColor& color)
{
    startColor_ = color;
    colorsArray_.clear();
    forceRebuild();
}

void TLSliderGradientView::setEndColor(const QColor& color)
{
    endColor_ = color;
    colorsArray_.clear();
    forceRebuild();
}

void TLSliderGradientView::setColors(const QList<QColor>& colors)
{
    colorsArray_ = colors;
    startColor_ = QColor();
    endColor_ = QColor();
    forceRebuild();
}

void TLSliderGradientView::setAngle(double degrees)
{
    angle_ = degrees;
    update();
}

void TLSliderGradientView::resetGradient()
{
    if (forceColorChange_) {
        gradient_.reset();
        forceColorChange_ = false;
    }
    if (gradient_)
        return;
    QList<QColor> stops;
    if (startColor_.isValid() && endColor_.isValid())
        stops = {startColor_, endColor_};
    else
        stops = colorsArray_;
    if (stops.isEmpty())
        return;
    QLinearGradient gradient;
    for (int i = 0; i < stops.size(); ++i)
        gradient.setColorAt(stops.size() == 1 ? 0.0 : double(i) / (stops.size() - 1), stops[i]);
    gradient_ = gradient;
}

const std::optional<QLinearGradient>& TLSliderGradientView::gradient()
{
    resetGradient();
    return gradient_;
}

void TLSliderGradientView::paintEvent(QPaintEvent*)
{
    resetGradient();
    if (!gradient_)
        return;
    const double radians = angle_ * std::numbers::pi / 180.0;
    const QPointF centre = QRectF(rect()).center();
    const double halfLength =
        (std::abs(std::cos(radians)) * width() + std::abs(std::sin(radians)) * height()) / 2.0;
    // Qt's y grows downwards: a y-up angle flips its vertical part.
    const QPointF direction(std::cos(radians) * halfLength, -std::sin(radians) * halfLength);
    QLinearGradient placed = *gradient_;
    placed.setStart(centre - direction);
    placed.setFinalStop(centre + direction);
    QPainter painter(this);
    painter.fillRect(rect(), placed);
}
