// Per-pixel node keeping the pixels whose centres lie inside a rectangle. Its extent is the
// rectangle's overlap with the input's extent.
#pragma once

#include "platform/ci/detail/Node.h"

namespace ci::detail {

class CropNode final : public Node {
public:
    CropNode(NodePtr input, const Rect& rect);

    void processRow(float* pixels, const float* const* others, int count, int x,
                    int y) const override;

private:
    PixelRect kept_; // pixels whose centres are inside the rectangle
};

} // namespace ci::detail
