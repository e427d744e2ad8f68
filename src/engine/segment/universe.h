#pragma once
// The disjoint-set forest of the segmentation: every pixel starts as its own set, joined sets
// keep their size, and union by rank keeps the trees shallow.
//
// Beside each element's parent sits a threshold the segmentation keeps for the set the element
// roots. Parents and thresholds share one array, so the search for a root brings the root's
// threshold into the cache with it: the edges of a segmentation reach the forest in no useful
// order, and waiting for memory is most of its cost. Ranks and sizes, needed only to join, are
// kept apart.
#include <cstdint>
#include <vector>

namespace segmentation {

class universe {
public:
    explicit universe(int elements);

    // The root of x's set; x and every element between it and the root are then pointed straight
    // at the root.
    int find(int x);
    // Joins the sets of the roots x and y: the lower-ranked root goes under the other; on equal
    // ranks x goes under y.
    void join(int x, int y);
    // Size of the set whose root is x.
    int size(int x) const { return size_[static_cast<std::size_t>(x)]; }
    int num_sets() const { return num_; }
    std::size_t num_elements() const { return elts_.size(); }

    // The threshold kept for the set whose root is x (0 until set).
    float& threshold(int x) { return elts_[static_cast<std::size_t>(x)].threshold; }

private:
    struct uni_elt {
        int p;
        float threshold;
    };

    std::vector<uni_elt> elts_;
    std::vector<std::uint8_t> rank_; // at most log2 of the element count
    std::vector<int> size_;
    int num_;
};

} // namespace segmentation
