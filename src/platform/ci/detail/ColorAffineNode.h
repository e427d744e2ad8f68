// A per-pixel node that maps each premultiplied pixel (r, g, b, a) to new colour components by a
// 3 x 4 matrix (rows red, green, blue; columns r, g, b, a), keeping alpha. Exposure, inversion,
// colour controls, hue and most colour matrices are of this form on premultiplied pixels, so a
// chain of them is folded into one matrix when the graph is built: one pass instead of several.
#pragma once

#include "platform/ci/Image.h"
#include "platform/ci/detail/Node.h"

#include <array>

namespace ci::detail {

using ColorAffine = std::array<std::array<float, 4>, 3>;

// The matrix that changes nothing.
ColorAffine identityColorAffine();

class ColorAffineNode final : public Node {
public:
    ColorAffineNode(NodePtr input, const ColorAffine& matrix);

    // input mapped by matrix; when input is itself a colour affine node, one node doing both.
    static Image applied(const Image& input, const ColorAffine& matrix);

    const ColorAffine& matrix() const { return matrix_; }
    void processRow(float* pixels, const float* const* others, int count, int x,
                    int y) const override;

private:
    ColorAffine matrix_;
};

} // namespace ci::detail
