#pragma once
// A plain container that places one histogram slider across its lower third and draws nothing
// itself.
#include "kit/HistogramSlider.h"

#include <QPointer>
#include <QWidget>

class HistogramView : public QWidget {
    Q_OBJECT
public:
    explicit HistogramView(QWidget* parent = nullptr);
    // The view at its size, with the slider made for that size.
    HistogramView(QSize size, QWidget* parent);

    HistogramSlider* histogramSlider() const { return histogramSlider_; }

private:
    QPointer<HistogramSlider> histogramSlider_;
};
