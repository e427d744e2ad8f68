// Calling kernel functions a span at a time. A per-pixel kernel works in place on the fused row,
// so that row is first copied to a per-thread scratch row: kernels never see out overlap an input.
#include "platform/ci/detail/KernelNode.h"

#include <algorithm>
#include <cstring>

namespace ci::detail {

namespace {

// A kernel with no images becomes a source. With images, a reach of 0 makes it per-pixel so it can
// join fused runs, and any other reach makes it an area node.
Node::Kind kindFor(const Kernel& kernel)
{
    if (kernel.imageCount() == 0)
        return Node::Kind::Source;
    return kernel.reach() == 0 ? Node::Kind::PerPixel : Node::Kind::Area;
}

// Each thread keeps one buffer that only grows. The pointer stays valid until a later call on the
// same thread needs more than the current size and the vector reallocates.
float* scratchRow(int count)
{
    thread_local std::vector<float> scratch;
    if (scratch.size() < std::size_t(count) * 4)
        scratch.resize(std::size_t(count) * 4);
    return scratch.data();
}

} // namespace

KernelNode::KernelNode(const Kernel& kernel, const Rect& extent, std::vector<NodePtr> images,
                       std::vector<KernelParameter> parameters)
    : Node(kindFor(kernel), extent, std::move(images)), function_(kernel.function()),
      reach_(kernel.reach()), parameters_(std::move(parameters))
{
}

// Every input is read over the region grown by the kernel's reach on all four sides. With a reach
// of 0 this is the region itself.
PixelRect KernelNode::regionOfInterest(int, const PixelRect& region) const
{
    return region.expandedBy(reach_, reach_);
}

// A generator gets no images, only the span position, the output row and the parameters.
void KernelNode::readRow(int x, int y, int count, float* out) const
{
    function_({x, y, count, out, {}, parameters_});
}

void KernelNode::processRow(float* pixels, const float* const* others, int count, int x,
                            int y) const
{
    // Input 0 arrives in pixels, and the kernel's result goes back into pixels. Copying it first
    // lets the kernel read image 0 from the scratch row while it writes pixels.
    float* first = scratchRow(count);
    std::memcpy(first, pixels, std::size_t(count) * 4 * sizeof(float));
    std::vector<KernelInput> images(inputs().size());
    // Stride 0 here, because a per-pixel call has only the single row of each input.
    images[0] = {first, 0};
    for (std::size_t i = 1; i < images.size(); ++i)
        images[i] = {others[i - 1], 0};
    function_({x, y, count, pixels, images, parameters_});
}

void KernelNode::render(const PixelRect& region, PixelBuffer& out,
                        const std::vector<PixelBuffer>& inputs) const
{
    std::vector<KernelInput> images(inputs.size());
    for (int y = region.y0; y < region.y1; ++y) {
        // For each row, image i starts at column region.x0 of input i on row y and carries that
        // buffer's stride, the step in floats from one row to the next.
        for (std::size_t i = 0; i < inputs.size(); ++i)
            images[i] = {inputs[i].pixel(region.x0, y), inputs[i].stride()};
        function_(
            {region.x0, y, region.width(), out.mutablePixel(region.x0, y), images, parameters_});
    }
}

} // namespace ci::detail
