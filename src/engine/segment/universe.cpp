// Disjoint-set forest (see the header).
#include "engine/segment/universe.h"

namespace segmentation {

universe::universe(int elements)
    : elts_(static_cast<std::size_t>(elements)), rank_(static_cast<std::size_t>(elements), 0),
      size_(static_cast<std::size_t>(elements), 1), num_(elements)
{
    for (int i = 0; i < elements; ++i)
        elts_[static_cast<std::size_t>(i)] = {i, 0.0f};
}

int universe::find(int x)
{
    int root = x;
    while (root != elts_[static_cast<std::size_t>(root)].p)
        root = elts_[static_cast<std::size_t>(root)].p;
    // Every element on the way is pointed at the root, not only x: the sets stay the same and
    // later searches from any of them take one step.
    while (x != root) {
        int& parent = elts_[static_cast<std::size_t>(x)].p;
        x = parent;
        parent = root;
    }
    return root;
}

void universe::join(int x, int y)
{
    const std::size_t ix = static_cast<std::size_t>(x);
    const std::size_t iy = static_cast<std::size_t>(y);
    if (rank_[ix] > rank_[iy]) {
        elts_[iy].p = x;
        size_[ix] += size_[iy];
    } else {
        elts_[ix].p = y;
        size_[iy] += size_[ix];
        if (rank_[ix] == rank_[iy])
            rank_[iy]++;
    }
    num_--;
}

} // namespace segmentation
