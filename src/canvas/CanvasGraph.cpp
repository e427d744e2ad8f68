// The canvas's image-graph operations on the ci layer's named filters.
#include "canvas/CanvasGraph.h"

#include "platform/ci/Filter.h"

#include <QVector4D>

#include <cmath>

namespace {

// A stage's input as the filters take it: numbers as doubles, four-vectors as ci::Vector.
ci::Value valueOf(const QVariant& value)
{
    if (value.canConvert<QVector4D>() && value.userType() == QMetaType::QVector4D) {
        const QVector4D v = value.value<QVector4D>();
        return ci::Vector{v.x(), v.y(), v.z(), v.w()};
    }
    return value.toDouble();
}

} // namespace

namespace CanvasGraph {

ci::Image filtered(const std::string& filterName, const std::vector<Input>& inputs)
{
    // An unknown name gives no filter, and the caller gets a null image, which applyStages treats
    // as a stage to skip.
    const auto filter = ci::Filter::filterWithName(filterName);
    if (!filter)
        return {};
    for (const auto& [key, value] : inputs)
        filter->setValue(key, value);
    return filter->outputImage();
}

ci::Image applyStages(const ci::Image& input, const FilterStages& stages)
{
    // Each stage reads the previous stage's output as its inputImage, so the order of the stages
    // is the order of the effects.
    ci::Image image = input;
    for (const FilterStage& stage : stages) {
        std::vector<Input> inputs{{"inputImage", image}};
        for (auto it = stage.inputs.begin(); it != stage.inputs.end(); ++it)
            inputs.emplace_back(it.key().toStdString(), valueOf(it.value()));
        // A stage's background colour reaches its filter as an image of that colour everywhere,
        // under the key inputBackgroundImage.
        if (stage.backgroundColor) {
            const QVector4D c = *stage.backgroundColor;
            inputs.emplace_back("inputBackgroundImage",
                                constantColor({c.x(), c.y(), c.z(), c.w()}));
        }
        const ci::Image output = filtered(stage.filterName.toStdString(), inputs);
        // A stage whose filter is unknown or yields nothing leaves the image as it was, and the
        // following stages go on from it.
        if (!output.isNull())
            image = output;
    }
    return image;
}

ci::Image blendWithMask(const ci::Image& foreground, const ci::Image& background,
                        const ci::Image& mask)
{
    return filtered("CIBlendWithMask", {{"inputImage", foreground},
                                        {"inputBackgroundImage", background},
                                        {"inputMaskImage", mask}});
}

ci::Image sourceIn(const ci::Image& image, const ci::Image& background)
{
    return filtered("CISourceInCompositing",
                    {{"inputImage", image}, {"inputBackgroundImage", background}});
}

ci::Image sourceOver(const ci::Image& image, const ci::Image& background)
{
    return filtered("CISourceOverCompositing",
                    {{"inputImage", image}, {"inputBackgroundImage", background}});
}

ci::Image colorInverted(const ci::Image& image)
{
    return filtered("CIColorInvert", {{"inputImage", image}});
}

ci::Image constantColor(const ci::Color& color)
{
    return ci::Image::constantColor(color);
}

ci::Image scaledImageFromImage(const ci::Image& image, double scale)
{
    // A factor of exactly 1.0, or a null image, comes back as it is, with no transform filter
    // added to the graph.
    if (scale == 1.0 || image.isNull())
        return image;
    return filtered("CIAffineTransform", {{"inputImage", image},
                                          {"inputTransform", QTransform::fromScale(scale, scale)}});
}

ci::Image pixelized(const ci::Image& image)
{
    // Centre (1, 1) and scale 1 make cells of a single pixel, so the pixel values stay the same
    // while each is drawn as a square.
    return filtered(
        "CIPixellate",
        {{"inputImage", image}, {"inputCenter", ci::Vector::point(1, 1)}, {"inputScale", 1.0}});
}

ci::Image workingCopy(const ci::Image& image, double scaleFactorFromOriginal)
{
    if (scaleFactorFromOriginal == 1.0 || image.isNull())
        return image;
    // The working copy is the original divided by the factor: a 4001 × 3000 image at factor 2
    // scales to 2000.5 × 1500 and is cut to 2000 × 1500, dropping the partial pixel at the edge.
    const ci::Image scaled = scaledImageFromImage(image, 1.0 / scaleFactorFromOriginal);
    const ci::Rect extent = scaled.extent();
    return scaled.croppedTo({0, 0, std::floor(extent.width), std::floor(extent.height)});
}

} // namespace CanvasGraph

#include "platform/ci/Context.h"

namespace CanvasGraph {

Picture render(const ci::Image& image, int bitsPerComponent, const ColorSpace& colorSpace,
               bool background)
{
    // A null image, or an extent that is empty or infinite (such as an uncropped constant colour),
    // cannot be rendered and gives a null picture.
    if (image.isNull())
        return {};
    const ci::Rect extent = image.extent();
    if (extent.isEmpty() || extent.isInfinite())
        return {};
    ci::ContextOptions options;
    // Background priority lets bakes yield to display renders; a new context is made for each call
    // with these options.
    options.priority = background ? ci::RenderPriority::Background : ci::RenderPriority::Display;
    options.outputColorSpace = colorSpace;
    return ci::Context(options).createPicture(image, extent, bitsPerComponent);
}

} // namespace CanvasGraph
