#pragma once
// The few image-graph operations the canvas builds its pictures from, in one place: named
// filters, the display stages, mask blending, scaling between the two resolutions, and rendering
// a graph into a picture at the canvas's depth.
#include "canvas/FilterStage.h"
#include "platform/ci/Color.h"
#include "platform/ci/Image.h"
#include "platform/ci/Value.h"
#include "platform/image/ColorSpace.h"
#include "platform/image/Picture.h"

#include <string>
#include <utility>
#include <vector>

namespace CanvasGraph {

// A filter input: its key and value (image, number, vector, colour or transform).
using Input = std::pair<std::string, ci::Value>;

// The output of the named filter with these inputs; null for an unknown filter.
ci::Image filtered(const std::string& filterName, const std::vector<Input>& inputs);
// The stages applied one after the other; the input itself when there are none.
ci::Image applyStages(const ci::Image& input, const FilterStages& stages);

// `foreground` over `background` where `mask` is white (CIBlendWithMask).
ci::Image blendWithMask(const ci::Image& foreground, const ci::Image& background,
                        const ci::Image& mask);
// `image` kept only where `background` is (CISourceInCompositing).
ci::Image sourceIn(const ci::Image& image, const ci::Image& background);
// `image` over `background` (CISourceOverCompositing).
ci::Image sourceOver(const ci::Image& image, const ci::Image& background);
// Marked and unmarked swapped, alpha kept (CIColorInvert).
ci::Image colorInverted(const ci::Image& image);
// The colour everywhere (CIConstantColorGenerator).
ci::Image constantColor(const ci::Color& color);
// The image scaled by the factor; the same image at exactly 1.0.
ci::Image scaledImageFromImage(const ci::Image& image, double scale);
// Shown through a one-pixel pixellate, so full-size pixels look crisp when zoomed in.
ci::Image pixelized(const ci::Image& image);
// Scaled down by the factor and cut to whole pixels from the origin: the working-resolution copy.
ci::Image workingCopy(const ci::Image& image, double scaleFactorFromOriginal);

// The graph rendered over its extent into a picture of that depth and colour space; a null
// picture for an empty or infinite extent. Background renders (bakes) yield to display ones.
Picture render(const ci::Image& image, int bitsPerComponent, const ColorSpace& colorSpace,
               bool background = false);

} // namespace CanvasGraph
