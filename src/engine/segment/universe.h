#pragma once
// The disjoint-set forest of the segmentation: every pixel starts as its own set, joined sets
// keep their size, and union by rank keeps the trees shallow.
#include <vector>

namespace segmentation {

class universe {
public:
    explicit universe(int elements);

    // The root of x's set; x is then pointed straight at it.
    int find(int x);
    // Joins the sets of the roots x and y: the lower-ranked root goes under the other; on equal
    // ranks x goes under y.
    void join(int x, int y);
    // Size of the set whose root is x.
    int size(int x) const { return elts_[static_cast<std::size_t>(x)].size; }
    int num_sets() const { return num_; }

private:
    struct uni_elt {
        int rank;
        int p;
        int size;
    };

    std::vector<uni_elt> elts_;
    int num_;
};

} // namespace segmentation
