#pragma once
// A small view of the tool palette showing the red, green and blue histograms of a picture as
// three translucent filled curves over the skin image "histogram". It takes an image graph
// (reduced to 500 pixels on its long side) or a picture (as it is), counts 256 bins per channel
// over 0 to 1 and draws one column per view point: each channel a filled area in its own colour
// with a solid top edge, overlaps mixing additively, the whole at alpha 190. The peak of each
// channel leaves out pure black and pure white (bins 0 and 255); a column whose count passes the
// peak is drawn to the full height.
#include "platform/ci/Image.h"

#include <QImage>
#include <QSize>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

class Picture;

class TLHistogramView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBins = 256;
    // Long side of the picture an image graph is reduced to before counting.
    static constexpr double kReducedSide = 500;
    using Counts = std::array<std::uint64_t, kBins>;

    explicit TLHistogramView(QWidget* parent = nullptr);

    // A null image or one without a finite size clears the view.
    void setCIImage(const ci::Image& image);
    void setCGImage(const Picture& picture);
    // The histogram picture for the view's size (RGBA, alpha not premultiplied, row 0 at the
    // top); null without a picture.
    QImage newHistogramImage();

    // The size of the picture held for counting; empty without one.
    QSize imageSize() const { return imageSize_; }
    // A channel's counts (0 red, 1 green, 2 blue, 3 alpha), made by the first drawing.
    const Counts& histogram(int channel) const { return counts_.at(std::size_t(channel)); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildData();
    void destroyData();
    void countBins();

    QSize imageSize_;
    std::vector<float> data_; // 4 floats per pixel, premultiplied, rows top first
    std::array<Counts, 4> counts_{};
    QImage map_;
};
