// Source node of one premultiplied colour over an extent (infinite for a constant colour image).
#pragma once

#include "platform/ci/detail/Node.h"

#include <array>

namespace ci::detail {

class ConstantColorNode final : public Node {
public:
    ConstantColorNode(const std::array<float, 4>& premultiplied, const Rect& extent);

    const std::array<float, 4>& pixel() const { return pixel_; }
    void readRow(int x, int y, int count, float* out) const override;

private:
    std::array<float, 4> pixel_;
};

} // namespace ci::detail
