// A flat colour.
#include "platform/ci/detail/ConstantColorNode.h"

namespace ci::detail {

ConstantColorNode::ConstantColorNode(const std::array<float, 4>& premultiplied, const Rect& extent)
    : Node(Kind::Source, extent, {}), pixel_(premultiplied)
{
}

// Ignores x and y, because the colour is the same everywhere: each of the count pixels gets the
// four stored premultiplied floats.
void ConstantColorNode::readRow(int, int, int count, float* out) const
{
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < 4; ++c)
            out[4 * i + c] = pixel_[c];
}

} // namespace ci::detail
