// The canvas's graph helpers on the ci layer.
#include "canvas/CanvasGraph.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// A width×height image of one colour, built at 8 bits per component.
ci::Image solid(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(color);
    return ci::Image::fromPicture(Picture::fromQImage(image, 8));
}

QColor pixelOf(const ci::Image& image, int x, int y)
{
    // Renders at 8 bits with a default ColorSpace and reads one pixel back.
    return CanvasGraph::render(image, 8, ColorSpace()).toQImage().pixelColor(x, y);
}

} // namespace

TEST(CanvasGraph, NoStagesAndUnitScaleGiveTheSameImage)
{
    const ci::Image image = solid(4, 4, Qt::red);
    // Empty stages and a scale of 1 give an equal image back.
    EXPECT_TRUE(CanvasGraph::applyStages(image, {}) == image);
    EXPECT_TRUE(CanvasGraph::scaledImageFromImage(image, 1.0) == image);
    EXPECT_TRUE(CanvasGraph::workingCopy(image, 1.0) == image);
}

TEST(CanvasGraph, WorkingCopyIsCutToWholePixels)
{
    const ci::Image image = solid(4000, 3000, Qt::red);
    // The scale divides the size: 4000 / (4000 / 1631) = 1631, and 3000 / (4000 / 1631) ≈ 1223.3,
    // cut down to 1223.
    EXPECT_EQ(CanvasGraph::workingCopy(image, 4000.0 / 1631).extent(), ci::Rect(0, 0, 1631, 1223));
}

TEST(CanvasGraph, BlendWithMaskTakesTheForegroundWhereMarked)
{
    QImage maskImage(2, 1, QImage::Format_RGBA8888);
    maskImage.setPixelColor(0, 0, Qt::white);
    maskImage.setPixelColor(1, 0, Qt::black);
    const ci::Image mask = ci::Image::fromPicture(Picture::fromQImage(maskImage, 8));
    const ci::Image blended =
        CanvasGraph::blendWithMask(solid(2, 1, Qt::red), solid(2, 1, Qt::blue), mask);
    // A white mask pixel takes the first image (red), and a black one takes the second (blue).
    EXPECT_EQ(pixelOf(blended, 0, 0), QColor(Qt::red));
    EXPECT_EQ(pixelOf(blended, 1, 0), QColor(Qt::blue));
}

TEST(CanvasGraph, StagesApplyInOrderWithTheirInputs)
{
    FilterStages stages{{"CIColorMatrix",
                         {{"inputRVector", QVector4D(0, 0, 0, 0)},
                          {"inputGVector", QVector4D(0, 1, 0, 0)},
                          {"inputBVector", QVector4D(0, 0, 1, 0)},
                          {"inputAVector", QVector4D(0, 0, 0, 1)},
                          {"inputBiasVector", QVector4D(0, 0, 0, 0)}},
                         {}}};
    // The zero red vector clears red while the unit green and blue vectors keep 100 and 50.
    EXPECT_EQ(pixelOf(CanvasGraph::applyStages(solid(1, 1, QColor(200, 100, 50)), stages), 0, 0),
              QColor(0, 100, 50));
}
