// The hierarchy of nested segments (see the header).
#include "engine/segment/SegmentHierarchy.h"

#include <stdexcept>
#include <string>

namespace segmentation {

seg_t& SegmentHierarchy::add(int id, PixelPosition outside, PixelPosition seed)
{
    // try_emplace leaves an existing node untouched, so a duplicate id throws without disturbing
    // the node already placed.
    const auto [it, inserted] = segs_.try_emplace(id);
    if (!inserted)
        throw std::logic_error("segment " + std::to_string(id) + " is already in the hierarchy");
    it->second.id = id;
    it->second.outside = outside;
    it->second.seed = seed;
    return it->second;
}

void SegmentHierarchy::adopt(seg_t& parent, seg_t& child)
{
    // Keyed by the child's id, so adopting the same id again only replaces the pointer; std::map
    // keeps node addresses fixed, so the pointer stays valid as more nodes are added.
    parent.children[child.id] = &child;
}

seg_t* SegmentHierarchy::node(int id)
{
    const auto it = segs_.find(id);
    return it == segs_.end() ? nullptr : &it->second;
}

const seg_t* SegmentHierarchy::node(int id) const
{
    const auto it = segs_.find(id);
    return it == segs_.end() ? nullptr : &it->second;
}

std::vector<int> SegmentHierarchy::descendants(int id) const
{
    std::vector<int> result;
    const seg_t* start = node(id);
    if (!start)
        return result;
    // An explicit stack: nesting can be deep in a picture of concentric rings.
    std::vector<const seg_t*> pending;
    // Children go on in reverse so the smallest id is popped first: children 2 and 5 give pending
    // [5, 2], so 2 and its whole subtree come out before 5.
    for (auto it = start->children.rbegin(); it != start->children.rend(); ++it)
        pending.push_back(it->second);
    while (!pending.empty()) {
        const seg_t* current = pending.back();
        pending.pop_back();
        result.push_back(current->id);
        for (auto it = current->children.rbegin(); it != current->children.rend(); ++it)
            pending.push_back(it->second);
    }
    return result;
}

} // namespace segmentation
