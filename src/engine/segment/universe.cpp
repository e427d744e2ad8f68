// Disjoint-set forest (see the header).
#include "engine/segment/universe.h"

#include <numeric>

namespace segmentation {

universe::universe(int elements)
    : rank_(static_cast<std::size_t>(elements), 0), p_(static_cast<std::size_t>(elements)),
      size_(static_cast<std::size_t>(elements), 1), num_(elements)
{
    std::iota(p_.begin(), p_.end(), 0);
}

int universe::find(int x)
{
    int root = x;
    while (root != p_[static_cast<std::size_t>(root)])
        root = p_[static_cast<std::size_t>(root)];
    // Every element on the way is pointed at the root, not only x: the sets stay the same and
    // later searches from any of them take one step.
    while (x != root) {
        int& parent = p_[static_cast<std::size_t>(x)];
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
        p_[iy] = x;
        size_[ix] += size_[iy];
    } else {
        p_[ix] = y;
        size_[iy] += size_[ix];
        if (rank_[ix] == rank_[iy])
            rank_[iy]++;
    }
    num_--;
}

} // namespace segmentation
