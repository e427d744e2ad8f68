// Graph merging of the segmentation. The sort breaks ties between equal weights by the pixel
// indices, so the segments do not depend on how the parallel sort splits its work. Each set's
// threshold is kept in the forest beside its root's parent.
#include "engine/segment/segment_graph.h"

#include "engine/segment/sort_edges.h"

namespace segmentation {

namespace {

// The threshold of a set of the given size.
float threshold(int size, float k)
{
    return k / static_cast<float>(size);
}

} // namespace

universe segment_graph(int num_vertices, std::size_t num_edges, edge* edges, float k)
{
    sort_edges(edges, num_edges);

    universe u(num_vertices);
    for (int i = 0; i < num_vertices; ++i)
        u.threshold(i) = threshold(1, k);
    for (std::size_t i = 0; i < num_edges; ++i) {
        const edge& e = edges[i];
        int a = u.find(e.a);
        const int b = u.find(e.b);
        if (a == b)
            continue;
        if (e.w <= u.threshold(a) && e.w <= u.threshold(b)) {
            u.join(a, b);
            a = u.find(a);
            u.threshold(a) = e.w + threshold(u.size(a), k);
        }
    }
    return u;
}

} // namespace segmentation
