// The node of an applied kernel. Its kind follows the kernel: a generator (no images) is a
// source, a per-pixel kernel joins fused runs, a kernel with a reach is an area node reading
// its images over the region grown by the reach.
#pragma once

#include "platform/ci/Kernel.h"
#include "platform/ci/detail/Node.h"

namespace ci::detail {

class KernelNode final : public Node {
public:
    KernelNode(const Kernel& kernel, const Rect& extent, std::vector<NodePtr> images,
               std::vector<KernelParameter> parameters);

    PixelRect regionOfInterest(int index, const PixelRect& region) const override;
    void readRow(int x, int y, int count, float* out) const override;
    void processRow(float* pixels, const float* const* others, int count, int x,
                    int y) const override;
    void render(const PixelRect& region, PixelBuffer& out,
                const std::vector<PixelBuffer>& inputs) const override;

private:
    KernelFunction function_;
    int reach_;
    std::vector<KernelParameter> parameters_;
};

} // namespace ci::detail
