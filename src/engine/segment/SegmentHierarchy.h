#pragma once
// The hierarchy of nested segments of one segmented image: every segment's node by id, under a
// root of id -1. A segment lying inside another (in a hole of it) is among that segment's
// descendants, so selecting the outer segment selects what it encloses.
//
// Each segmented image has its own hierarchy object (no process-wide state), so two images can be
// segmented and queried independently. Moving keeps the nodes where they are; copying is not
// allowed because children point at nodes of their own hierarchy.
#include "engine/segment/seg_t.h"

#include <cstddef>
#include <map>
#include <vector>

namespace segmentation {

class SegmentHierarchy {
public:
    static constexpr int kRootId = -1;

    SegmentHierarchy() = default;
    SegmentHierarchy(const SegmentHierarchy&) = delete;
    SegmentHierarchy& operator=(const SegmentHierarchy&) = delete;
    SegmentHierarchy(SegmentHierarchy&&) noexcept = default;
    SegmentHierarchy& operator=(SegmentHierarchy&&) noexcept = default;

    // A new node without children; throws std::logic_error when the id already has one.
    seg_t& add(int id, PixelPosition outside, PixelPosition seed);
    // Puts child under parent (both nodes of this hierarchy).
    static void adopt(seg_t& parent, seg_t& child);
    void clear() { segs_.clear(); }

    bool contains(int id) const { return segs_.contains(id); }
    // Null when the id has no node.
    seg_t* node(int id);
    const seg_t* node(int id) const;
    // Nodes, the root included.
    std::size_t size() const { return segs_.size(); }

    // The ids under the node, depth first, children in id order; empty when the id has no node.
    std::vector<int> descendants(int id) const;

private:
    std::map<int, seg_t> segs_;
};

} // namespace segmentation
