// The histogram view: counting 256 bins, the reduction of image graphs, pure black and white left
// out of the peak, one column per point, and the canvas feeding an attached view.
#include "InteractionFixture.h"

#include "canvas/TLHistogramView.h"

#include <numeric>

using namespace canvastest;

namespace {

// A picture whose pixels have these red bytes (green and blue 0), one row.
Picture redRow(const std::vector<int>& reds)
{
    QImage image(int(reds.size()), 1, QImage::Format_RGBA8888);
    for (int x = 0; x < image.width(); ++x)
        image.setPixelColor(x, 0, QColor(reds[std::size_t(x)], 0, 0));
    return Picture::fromQImage(image, 8);
}

std::uint64_t total(const TLHistogramView::Counts& counts)
{
    return std::accumulate(counts.begin(), counts.end(), std::uint64_t(0));
}

} // namespace

TEST(TLHistogramView, CountsEachChannelIn256Bins)
{
    TLHistogramView view;
    view.resize(256, 64);
    view.setCGImage(redRow({0, 3, 3, 128, 254, 255}));
    EXPECT_EQ(view.imageSize(), QSize(6, 1));
    ASSERT_FALSE(view.newHistogramImage().isNull());
    const auto& red = view.histogram(0);
    EXPECT_EQ(red[0], 1u);
    EXPECT_EQ(red[3], 2u);
    EXPECT_EQ(red[128], 1u);
    EXPECT_EQ(red[254], 1u);
    EXPECT_EQ(red[255], 1u);
    EXPECT_EQ(view.histogram(1)[0], 6u);
    EXPECT_EQ(view.histogram(3)[255], 6u); // opaque
}

TEST(TLHistogramView, BlackAndWhiteDrawNoCurves)
{
    TLHistogramView view;
    view.resize(128, 40);
    QImage image(8, 8, QImage::Format_RGBA8888);
    image.fill(Qt::black);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 8; ++y)
            image.setPixelColor(x, y, Qt::white);
    view.setCGImage(Picture::fromQImage(image, 8));
    const QImage histogram = view.newHistogramImage();
    ASSERT_EQ(histogram.size(), QSize(128, 40));
    EXPECT_EQ(view.histogram(0)[0] + view.histogram(0)[255], 64u);
    for (int y = 0; y < histogram.height(); ++y)
        for (int x = 0; x < histogram.width(); ++x)
            ASSERT_EQ(qAlpha(histogram.pixel(x, y)), 0) << x << "," << y;
}

TEST(TLHistogramView, ImageGraphsAreReducedToFiveHundredPixels)
{
    TLHistogramView view;
    view.resize(100, 20);
    view.setCIImage(ci::Image::fromPicture(gradientPicture(1000, 250)));
    EXPECT_EQ(view.imageSize(), QSize(500, 125));
    view.newHistogramImage();
    EXPECT_EQ(total(view.histogram(0)), 500u * 125u);
    // Nothing to show: the view is cleared.
    view.setCIImage(ci::Image());
    EXPECT_TRUE(view.imageSize().isEmpty());
    EXPECT_TRUE(view.newHistogramImage().isNull());
    view.setCIImage(ci::Image::constantColor({1, 0, 0, 1}));
    EXPECT_TRUE(view.newHistogramImage().isNull());
}

TEST(TLHistogramView, ANarrowViewShowsEverySecondBin)
{
    TLHistogramView view;
    view.resize(128, 10);
    // Bins 3 and 4 hold the same count; a 128-point view shows bins 0, 2, 4, ...
    view.setCGImage(redRow({3, 3, 4, 4}));
    const QImage histogram = view.newHistogramImage();
    const auto column = [&](int x) {
        int red = 0;
        for (int y = 0; y < histogram.height(); ++y)
            red += qRed(histogram.pixel(x, y)) == 255;
        return red;
    };
    EXPECT_EQ(column(2), 10); // bin 4: the full height, its top row solid
    EXPECT_EQ(qAlpha(histogram.pixel(2, 0)), 255);
    EXPECT_EQ(qAlpha(histogram.pixel(2, 5)), 190);
    EXPECT_EQ(column(1), 0); // bin 2
    EXPECT_EQ(column(3), 0); // bin 6
    // Green and blue sit in bin 0 only: their peak is 0 and they are not drawn.
    EXPECT_EQ(qGreen(histogram.pixel(0, 9)), 0);
}

TEST_F(InteractionFixture, CanvasFeedsAnAttachedHistogram)
{
    makeCanvas(gradientPicture(300, 200));
    TLHistogramView view;
    view.resize(256, 60);
    canvas->setHistogram(&view);
    EXPECT_EQ(canvas->histogram(), &view);
    EXPECT_EQ(view.imageSize(), QSize(500, 333));
}
