// The hierarchy of nested segments, built level by level.
//
// A level starts from one segment and a pixel pair on its outer boundary. The segment's boundary
// is walked pair by pair (an outside pixel and an inside pixel, 4-adjacent; the segment counts as
// 8-connected); every other segment met along the way that is neither the level's parent nor
// already placed joins the level, and its own boundary is walked from the pair where it was met.
// Segments met this way lie beside each other, not inside one another. Then each segment of the
// level is flooded over its 8 neighbours: a neighbouring segment still unplaced can only lie in
// a hole of it, and starts a new level under it.
//
// A new level starts at the segment's first pixel in row-major order, whose left side is always
// on the segment's outer boundary; starting anywhere else could walk the rim of a hole and put
// what the hole holds beside its encloser instead of under it.
#include "engine/segment/build_hierarchy.h"

#include <cstdio>
#include <set>
#include <stdexcept>
#include <vector>

namespace segmentation {

namespace {

// A step of a boundary walk: a pixel outside the segment and a 4-adjacent one inside it.
struct BoundaryPair {
    PixelPosition outside;
    PixelPosition inside;
    bool operator==(const BoundaryPair&) const = default;
};

// One level being built: its parent, the segments still to walk and every segment placed in it.
struct Level {
    seg_t& parent;
    std::set<int> work;
    std::set<int> placed;
};

class HierarchyBuilder {
public:
    HierarchyBuilder(const int* ids, int width, int height, SegmentHierarchy& segs);

    void build();

private:
    bool isInside(PixelPosition p) const
    {
        return p.x >= 0 && p.y >= 0 && p.x < width_ && p.y < height_;
    }
    std::size_t index(PixelPosition p) const
    {
        return static_cast<std::size_t>(p.y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(p.x);
    }
    int idAt(PixelPosition p) const { return ids_[index(p)]; }
    bool belongs(PixelPosition p, int id) const { return isInside(p) && idAt(p) == id; }

    void findFirstPixels();
    void buildUnder(seg_t& parent, PixelPosition outside, PixelPosition seed);
    void place(Level& level, int id, PixelPosition outside, PixelPosition seed);
    void walkBoundary(const seg_t& node, Level& level);
    void meet(const BoundaryPair& pair, Level& level);
    std::set<int> floodNeighbours(const seg_t& node);
    void nestEnclosedSegments(seg_t& node);

    const int* ids_;
    int width_;
    int height_;
    SegmentHierarchy& segs_;
    std::vector<PixelPosition> firstPixels_; // by segment id
    std::vector<int> visited_;               // the id of the flood that reached each pixel, or -1
};

HierarchyBuilder::HierarchyBuilder(const int* ids, int width, int height, SegmentHierarchy& segs)
    : ids_(ids), width_(width), height_(height), segs_(segs),
      visited_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), -1)
{
    findFirstPixels();
}

void HierarchyBuilder::findFirstPixels()
{
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const int id = idAt({x, y});
            if (id < 0)
                throw std::invalid_argument("segment ids must not be negative");
            if (static_cast<std::size_t>(id) >= firstPixels_.size())
                firstPixels_.resize(static_cast<std::size_t>(id) + 1, {-1, -1});
            if (firstPixels_[static_cast<std::size_t>(id)].x < 0)
                firstPixels_[static_cast<std::size_t>(id)] = {x, y};
        }
    }
}

void HierarchyBuilder::build()
{
    segs_.clear();
    seg_t& root = segs_.add(SegmentHierarchy::kRootId, {-1, -1}, {0, -1});
    buildUnder(root, {-1, 0}, {0, 0});
}

void HierarchyBuilder::buildUnder(seg_t& parent, PixelPosition outside, PixelPosition seed)
{
    std::printf("parent: %d\n", parent.id);
    Level level{parent, {}, {}};
    place(level, idAt(seed), outside, seed);
    while (!level.work.empty()) {
        const int id = *level.work.begin();
        level.work.erase(level.work.begin());
        walkBoundary(*segs_.node(id), level);
    }
    std::printf("\n");

    for (const int id : level.placed)
        nestEnclosedSegments(*segs_.node(id));
}

void HierarchyBuilder::place(Level& level, int id, PixelPosition outside, PixelPosition seed)
{
    seg_t& node = segs_.add(id, outside, seed);
    SegmentHierarchy::adopt(level.parent, node);
    level.work.insert(id);
    level.placed.insert(id);
    std::printf(" %d", id);
}

void HierarchyBuilder::walkBoundary(const seg_t& node, Level& level)
{
    const int id = node.id;
    const BoundaryPair start{node.outside, node.seed};
    // The starting pair counts too: a level's first segment may start beside an unplaced one.
    meet(start, level);
    BoundaryPair current = start;
    for (;;) {
        // The step from outside to inside turned a quarter: C and D are the next two pixels
        // ahead of the outside and the inside pixel.
        const int rx = current.outside.y - current.inside.y;
        const int ry = current.inside.x - current.outside.x;
        const PixelPosition c{current.outside.x + rx, current.outside.y + ry};
        const PixelPosition d{current.inside.x + rx, current.inside.y + ry};
        BoundaryPair next;
        bool crossesNeighbour = true;
        if (belongs(c, id)) {
            next = {current.outside, c};
            crossesNeighbour = false;
        } else if (belongs(d, id)) {
            next = {c, d};
        } else {
            next = {d, current.inside};
        }
        if (next == start)
            return;
        if (crossesNeighbour)
            meet(next, level);
        current = next;
    }
}

void HierarchyBuilder::meet(const BoundaryPair& pair, Level& level)
{
    if (!isInside(pair.outside))
        return;
    const int other = idAt(pair.outside);
    if (other == level.parent.id || segs_.contains(other))
        return;
    place(level, other, pair.inside, pair.outside);
}

std::set<int> HierarchyBuilder::floodNeighbours(const seg_t& node)
{
    std::set<int> neighbours;
    const int id = node.id;
    if (visited_[index(node.seed)] == id)
        return neighbours;
    std::vector<PixelPosition> pending{node.seed};
    visited_[index(node.seed)] = id;
    while (!pending.empty()) {
        const PixelPosition p = pending.back();
        pending.pop_back();
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const PixelPosition q{p.x + dx, p.y + dy};
                if ((dx == 0 && dy == 0) || !isInside(q))
                    continue;
                const int other = idAt(q);
                if (other != id) {
                    neighbours.insert(other);
                } else if (visited_[index(q)] != id) {
                    visited_[index(q)] = id;
                    pending.push_back(q);
                }
            }
        }
    }
    return neighbours;
}

void HierarchyBuilder::nestEnclosedSegments(seg_t& node)
{
    for (const int other : floodNeighbours(node)) {
        if (segs_.contains(other))
            continue;
        const PixelPosition first = firstPixels_[static_cast<std::size_t>(other)];
        buildUnder(node, {first.x - 1, first.y}, first);
    }
}

} // namespace

void build_hierarchy(const int* ids, int width, int height, SegmentHierarchy& segs)
{
    if (!ids || width <= 0 || height <= 0)
        throw std::invalid_argument("build_hierarchy needs segment ids of a non-empty image");
    HierarchyBuilder(ids, width, height, segs).build();
}

} // namespace segmentation
