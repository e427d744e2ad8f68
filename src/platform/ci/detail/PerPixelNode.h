// A per-pixel node whose work is a row operation given when it is built: the common shape of the
// colour and compositing filters. The operation receives the row of input 0 (to change in place)
// and the rows of the other inputs at the same pixels.
#pragma once

#include "platform/ci/detail/Node.h"

#include <functional>

namespace ci::detail {

using RowOperation = std::function<void(float* pixels, const float* const* others, int count)>;

class PerPixelNode final : public Node {
public:
    PerPixelNode(const Rect& extent, std::vector<NodePtr> inputs, RowOperation operation)
        : Node(Kind::PerPixel, extent, std::move(inputs)), operation_(std::move(operation))
    {
    }

    void processRow(float* pixels, const float* const* others, int count, int, int) const override
    {
        operation_(pixels, others, count);
    }

private:
    RowOperation operation_;
};

} // namespace ci::detail
