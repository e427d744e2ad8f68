// Planning: a depth-first walk restricted to nodes that are kept or lead to one, then region
// propagation in reverse post-order so that every node's region is complete before it is pushed
// to its inputs.
#include "platform/ci/detail/RenderPlan.h"

#include <algorithm>
#include <unordered_set>

namespace ci::detail {

namespace {

bool leadsToKept(const Node& node)
{
    return node.isKeptDuringRender() || node.hasKeptNodes();
}

void postOrder(const Node& node, std::unordered_set<const Node*>& seen,
               std::vector<const Node*>& order)
{
    if (!seen.insert(&node).second)
        return;
    for (const NodePtr& input : node.inputs())
        if (leadsToKept(*input))
            postOrder(*input, seen, order);
    order.push_back(&node);
}

} // namespace

std::vector<KeptRegion> planKeptRegions(const Node& root, const PixelRect& bounds)
{
    if (!leadsToKept(root))
        return {};
    std::unordered_set<const Node*> seen;
    std::vector<const Node*> order;
    postOrder(root, seen, order);

    std::unordered_map<const Node*, PixelRect> regions{{&root, bounds}};
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const Node* node = *it;
        const PixelRect region = regions[node].intersected(node->domain());
        regions[node] = region;
        if (region.isEmpty())
            continue;
        for (std::size_t i = 0; i < node->inputs().size(); ++i) {
            const Node& input = *node->inputs()[i];
            if (!leadsToKept(input))
                continue;
            PixelRect& inputRegion = regions[&input];
            inputRegion = inputRegion.united(node->regionOfInterest(int(i), region));
        }
    }

    std::vector<KeptRegion> kept;
    for (const Node* node : order)
        if (node->isKeptDuringRender() && !regions[node].isEmpty())
            kept.push_back({node, regions[node]});
    return kept;
}

} // namespace ci::detail
