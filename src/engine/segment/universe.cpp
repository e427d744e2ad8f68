// Disjoint-set forest (see the header).
#include "engine/segment/universe.h"

namespace segmentation {

universe::universe(int elements) : elts_(static_cast<std::size_t>(elements)), num_(elements)
{
    for (int i = 0; i < elements; ++i)
        elts_[static_cast<std::size_t>(i)] = {0, i, 1};
}

int universe::find(int x)
{
    int root = x;
    while (root != elts_[static_cast<std::size_t>(root)].p)
        root = elts_[static_cast<std::size_t>(root)].p;
    elts_[static_cast<std::size_t>(x)].p = root;
    return root;
}

void universe::join(int x, int y)
{
    uni_elt& ex = elts_[static_cast<std::size_t>(x)];
    uni_elt& ey = elts_[static_cast<std::size_t>(y)];
    if (ex.rank > ey.rank) {
        ey.p = x;
        ex.size += ey.size;
    } else {
        ex.p = y;
        ey.size += ex.size;
        if (ex.rank == ey.rank)
            ey.rank++;
    }
    num_--;
}

} // namespace segmentation
