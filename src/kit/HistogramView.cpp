// The histogram view: the slider spans the whole width and the lower third (rounded) of the height.
#include "kit/HistogramView.h"

#include "platform/ui/YFlip.h"

#include <cmath>

HistogramView::HistogramView(QWidget* parent) : HistogramView(QSize(), parent)
{
}

HistogramView::HistogramView(QSize size, QWidget* parent) : QWidget(parent)
{
    resize(size);
    histogramSlider_ = new HistogramSlider(this);
    const double sliderHeight = std::round(static_cast<float>(height() / 3.0));
    histogramSlider_->setGeometry(
        geo::YFlip(height()).toQt(geo::Rect(0, 0, width(), sliderHeight)).toRect());
    histogramSlider_->layOutKnobs();
}
