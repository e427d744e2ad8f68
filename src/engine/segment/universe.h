#pragma once
// The disjoint-set forest of the segmentation: every pixel starts as its own set, joined sets
// keep their size, and union by rank keeps the trees shallow.
//
// Each element's rank, parent and size are held in three arrays rather than one array of
// records: searches, the bulk of the work, then read only parents, four bytes an element, which
// keeps more of a large image's forest in the cache.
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
    std::size_t num_elements() const { return p_.size(); }

private:
    std::vector<std::uint8_t> rank_; // at most log2 of the element count
    std::vector<int> p_;
    std::vector<int> size_;
    int num_;
};

} // namespace segmentation
