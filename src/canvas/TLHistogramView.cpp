// The histogram view (see the header). Counting follows a float histogram over 0 to 1: a value v
// falls in bin floor(v x 256), clamped to 0..255.
#include "canvas/TLHistogramView.h"

#include "kit/SkinImage.h"
#include "platform/ci/Context.h"
#include "platform/ci/PixelRect.h"
#include "platform/image/Picture.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Alpha of the curves' areas and of their top edges.
constexpr std::uint8_t kAreaAlpha = 190;
constexpr std::uint8_t kEdgeAlpha = 255;

int binOf(float value)
{
    return std::clamp(int(std::floor(value * TLHistogramView::kBins)), 0,
                      TLHistogramView::kBins - 1);
}

// The largest count among the bins that are neither pure black nor pure white.
std::uint64_t peakOf(const TLHistogramView::Counts& counts)
{
    return *std::max_element(counts.begin() + 1, counts.end() - 1);
}

// The row of a column's top edge (row 0 at the top); 0 when the count passes the peak.
std::uint64_t topRow(std::uint64_t count, std::uint64_t height, std::uint64_t peak)
{
    const std::uint64_t reach = count * height / peak;
    return reach > height ? 0 : height - reach;
}

} // namespace

TLHistogramView::TLHistogramView(QWidget* parent) : QWidget(parent)
{
}

void TLHistogramView::destroyData()
{
    map_ = QImage();
    counts_ = {};
    data_.clear();
    imageSize_ = QSize();
}

void TLHistogramView::setCIImage(const ci::Image& image)
{
    destroyData();
    const ci::Rect extent = image.isNull() ? ci::Rect() : image.extent();
    if (extent.isEmpty() || extent.isInfinite()) {
        update();
        return;
    }
    const double k = kReducedSide / std::max(extent.width, extent.height);
    const QSize reduced(int(std::lround(extent.width * k)), int(std::lround(extent.height * k)));
    if (reduced.isEmpty()) {
        update();
        return;
    }
    const ci::Image scaled =
        image.translated(-extent.x, -extent.y).transformed(QTransform::fromScale(k, k));
    imageSize_ = reduced;
    data_.assign(std::size_t(reduced.width()) * reduced.height() * 4, 0.0f);
    ci::Context context;
    context.render(scaled, data_.data(), std::size_t(reduced.width()) * 4 * sizeof(float),
                   ci::PixelRect::fromSize(0, 0, reduced.width(), reduced.height()),
                   ci::PixelFormat::RGBAf);
    update();
}

void TLHistogramView::setCGImage(const Picture& picture)
{
    destroyData();
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) {
        update();
        return;
    }
    imageSize_ = QSize(picture.width(), picture.height());
    data_.assign(std::size_t(picture.width()) * picture.height() * 4, 0.0f);
    ci::Context context;
    context.render(ci::Image::fromPicture(picture), data_.data(),
                   std::size_t(picture.width()) * 4 * sizeof(float),
                   ci::PixelRect::fromSize(0, 0, picture.width(), picture.height()),
                   ci::PixelFormat::RGBAf);
    update();
}

void TLHistogramView::countBins()
{
    counts_ = {};
    for (std::size_t i = 0; i + 3 < data_.size(); i += 4)
        for (std::size_t channel = 0; channel < 4; ++channel)
            ++counts_[channel][std::size_t(binOf(data_[i + channel]))];
}

void TLHistogramView::buildData()
{
    if (!map_.isNull() || data_.empty())
        return;
    map_ = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGBA8888);
    map_.fill(Qt::transparent);
    countBins();
}

QImage TLHistogramView::newHistogramImage()
{
    if (data_.empty())
        return {};
    buildData();
    const int w = map_.width();
    const int h = map_.height();
    std::array<std::uint64_t, 3> peaks{};
    for (std::size_t channel = 0; channel < 3; ++channel)
        peaks[channel] = peakOf(counts_[channel]);
    for (int x = 0; x < w; ++x) {
        const int bin = int(float(kBins) / float(w) * float(x));
        std::array<std::int64_t, 3> tops{-1, -1, -1}; // -1: the channel is not drawn
        for (std::size_t channel = 0; channel < 3; ++channel)
            if (peaks[channel] > 0)
                tops[channel] = std::int64_t(
                    topRow(counts_[channel][std::size_t(bin)], std::uint64_t(h), peaks[channel]));
        for (int y = 0; y < h; ++y) {
            std::uint8_t* pixel = map_.scanLine(y) + std::size_t(x) * 4;
            bool onEdge = false;
            bool inside = false;
            for (std::size_t channel = 0; channel < 3; ++channel) {
                const bool drawn = tops[channel] >= 0 && y >= tops[channel];
                pixel[channel] = drawn ? 255 : 0;
                onEdge = onEdge || (tops[channel] >= 0 && y == tops[channel]);
                inside = inside || drawn;
            }
            pixel[3] = onEdge ? kEdgeAlpha : inside ? kAreaAlpha : 0;
        }
    }
    return map_;
}

void TLHistogramView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    SkinImage::named(QStringLiteral("histogram")).draw(painter, rect());
    const QImage histogram = newHistogramImage();
    if (!histogram.isNull())
        painter.drawImage(rect(), histogram);
}

void TLHistogramView::resizeEvent(QResizeEvent* event)
{
    // The curves are drawn again at the new size from the picture held. (Qt also resizes a view
    // when it is first shown, so dropping the picture here would lose the one set before.)
    map_ = QImage();
    QWidget::resizeEvent(event);
}
