// Colour matrices on premultiplied pixels, folded at build time.
#include "platform/ci/detail/ColorAffineNode.h"

namespace ci::detail {

namespace {

// after o before: the colour part multiplies, the alpha column goes through after's colour part.
ColorAffine compose(const ColorAffine& after, const ColorAffine& before)
{
    ColorAffine m{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Column 3 adds after's own alpha column to before's alpha column carried through
            // after's colour rows: with identity colour parts and red alpha columns of 0.1 (after)
            // and 0.2 (before), the composed red alpha column is 0.3.
            float sum = j == 3 ? after[i][3] : 0.0f;
            for (int k = 0; k < 3; ++k)
                sum += after[i][k] * before[k][j];
            m[i][j] = sum;
        }
    }
    return m;
}

} // namespace

ColorAffine identityColorAffine()
{
    // Each colour keeps itself and the alpha column is zero.
    return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}};
}

ColorAffineNode::ColorAffineNode(NodePtr input, const ColorAffine& matrix)
    : Node(Kind::PerPixel, input->extent(), {input}), matrix_(matrix)
{
}

Image ColorAffineNode::applied(const Image& input, const ColorAffine& matrix)
{
    if (input.isNull())
        return {};
    // An input that is already a colour affine node is skipped: the new node takes that node's
    // input and the composed matrix, with the earlier matrix applied first, so a chain renders in
    // one pass.
    if (const auto* previous = dynamic_cast<const ColorAffineNode*>(input.node().get()))
        return Image(std::make_shared<ColorAffineNode>(previous->inputs().front(),
                                                       compose(matrix, previous->matrix())));
    return Image(std::make_shared<ColorAffineNode>(input.node(), matrix));
}

// Works in place; the other inputs and the coordinates are not used.
void ColorAffineNode::processRow(float* p, const float* const*, int count, int, int) const
{
    const ColorAffine& m = matrix_;
    for (int i = 0; i < 4 * count; i += 4) {
        // All four components are read before any write, so each output uses the original values;
        // alpha is never written.
        const float r = p[i], g = p[i + 1], b = p[i + 2], a = p[i + 3];
        p[i] = m[0][0] * r + m[0][1] * g + m[0][2] * b + m[0][3] * a;
        p[i + 1] = m[1][0] * r + m[1][1] * g + m[1][2] * b + m[1][3] * a;
        p[i + 2] = m[2][0] * r + m[2][1] * g + m[2][2] * b + m[2][3] * a;
    }
}

} // namespace ci::detail
