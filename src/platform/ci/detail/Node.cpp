// Defaults of the graph node: regions of interest equal to the region asked for, and the
// operations a kind does not have.
#include "platform/ci/detail/Node.h"

#include <algorithm>
#include <stdexcept>

namespace ci::detail {

Node::Node(Kind kind, const Rect& extent, std::vector<NodePtr> inputs)
    : kind_(kind), extent_(extent), domain_(PixelRect::covering(extent)), inputs_(std::move(inputs))
{
    hasKeptNodes_ = std::any_of(inputs_.begin(), inputs_.end(), [](const NodePtr& input) {
        return input->isKeptDuringRender() || input->hasKeptNodes();
    });
}

PixelRect Node::regionOfInterest(int, const PixelRect& region) const
{
    return region;
}

void Node::readRow(int, int, int, float*) const
{
    throw std::logic_error("readRow on a node that is not a source");
}

void Node::processRow(float*, const float* const*, int, int, int) const
{
    throw std::logic_error("processRow on a node that is not per-pixel");
}

void Node::render(const PixelRect&, PixelBuffer&, const std::vector<PixelBuffer>&) const
{
    throw std::logic_error("render on a node that is not an area node");
}

} // namespace ci::detail
