// Graph-based segmentation and its entry for RGBA pixels.
//
// The graph links every pixel to its right, lower, lower-right and upper-right neighbours (so
// every 8-neighbour pair once), weighted by the distance of the smoothed colours. Edges are
// built by blocks of rows in parallel, already grouped for the edge sort. The edges and the
// three smoothed channels are the memory peak (about 60 bytes a pixel).
#include "engine/segment/segment_image.h"

#include "engine/segment/build_hierarchy.h"
#include "engine/segment/edge.h"
#include "engine/segment/segment_graph.h"
#include "engine/segment/smooth.h"
#include "engine/segment/sort_edges.h"

#include <tbb/parallel_for.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <utility>
#include <vector>

namespace segmentation {

namespace {

// Rows whose edges one task builds.
constexpr int kEdgeRowsPerBlock = 32;

struct SmoothedChannels {
    image<float> r;
    image<float> g;
    image<float> b;

    // Colour distance of the pixels at indices p and q (y * width + x).
    float distance(int p, int q) const
    {
        const auto squared = [p, q](const image<float>& channel) {
            const float difference = channel.data()[p] - channel.data()[q];
            return difference * difference;
        };
        return std::sqrt(squared(r) + squared(g) + squared(b));
    }
};

SmoothedChannels smoothChannels(const image<rgb>& im, float sigma)
{
    const int width = im.width();
    const int height = im.height();
    image<float> r(width, height, false);
    image<float> g(width, height, false);
    image<float> b(width, height, false);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const rgb& p = im.at(x, y);
            r.at(x, y) = p.r;
            g.at(x, y) = p.g;
            b.at(x, y) = p.b;
        }
    }
    return {smooth(r, sigma), smooth(g, sigma), smooth(b, sigma)};
}

// Calls visit with every edge leaving the pixels of rows [firstRow, endRow), in row-major order.
template <class Visit>
void forEachEdge(const SmoothedChannels& smoothed, int firstRow, int endRow, Visit visit)
{
    const int width = smoothed.r.width();
    const int height = smoothed.r.height();
    for (int y = firstRow; y < endRow; ++y) {
        const auto link = [&](int x, int nx, int ny) {
            const int a = y * width + x;
            const int b = ny * width + nx;
            visit(edge{smoothed.distance(a, b), a, b});
        };
        for (int x = 0; x < width; ++x) {
            if (x + 1 < width)
                link(x, x + 1, y);
            if (y + 1 < height)
                link(x, x, y + 1);
            if (x + 1 < width && y + 1 < height)
                link(x, x + 1, y + 1);
            if (x + 1 < width && y > 0)
                link(x, x + 1, y - 1);
        }
    }
}

// The graph's edges, grouped by the first bucket of the edge sort so that its one serial pass
// has nothing to move. Blocks of rows count their edges per bucket, then each block writes its
// edges straight into its share of every bucket: twice the distances, no second array.
std::vector<edge> buildEdges(const SmoothedChannels& smoothed)
{
    const int height = smoothed.r.height();
    const int blocks = (height + kEdgeRowsPerBlock - 1) / kEdgeRowsPerBlock;
    const auto blockRows = [&](int block) {
        return std::pair{block * kEdgeRowsPerBlock,
                         std::min((block + 1) * kEdgeRowsPerBlock, height)};
    };

    std::vector<std::vector<std::size_t>> places(static_cast<std::size_t>(blocks),
                                                 std::vector<std::size_t>(kFirstSortBuckets, 0));
    tbb::parallel_for(0, blocks, [&](int block) {
        std::vector<std::size_t>& counts = places[static_cast<std::size_t>(block)];
        const auto [firstRow, endRow] = blockRows(block);
        forEachEdge(smoothed, firstRow, endRow,
                    [&](const edge& e) { ++counts[first_sort_bucket(e.w)]; });
    });

    std::size_t total = 0;
    for (std::size_t bucket = 0; bucket < kFirstSortBuckets; ++bucket) {
        for (std::vector<std::size_t>& counts : places) {
            const std::size_t count = counts[bucket];
            counts[bucket] = total;
            total += count;
        }
    }

    std::vector<edge> edges(total);
    tbb::parallel_for(0, blocks, [&](int block) {
        std::vector<std::size_t>& next = places[static_cast<std::size_t>(block)];
        const auto [firstRow, endRow] = blockRows(block);
        forEachEdge(smoothed, firstRow, endRow,
                    [&](const edge& e) { edges[next[first_sort_bucket(e.w)]++] = e; });
    });
    return edges;
}

// Folds every segment smaller than min_size into the neighbour across its weakest edge. Sets only
// grow, so an edge between two pixels whose sets are already large enough can never join
// anything: most edges are passed over on a byte per pixel instead of two searches.
void mergeSmallSegments(universe& u, const std::vector<edge>& sortedEdges, int min_size)
{
    const int pixelCount = static_cast<int>(u.num_elements());
    std::vector<std::uint8_t> inSmallSet(static_cast<std::size_t>(pixelCount));
    for (int i = 0; i < pixelCount; ++i)
        inSmallSet[static_cast<std::size_t>(i)] = u.size(u.find(i)) < min_size;

    for (const edge& e : sortedEdges) {
        if (!inSmallSet[static_cast<std::size_t>(e.a)] &&
            !inSmallSet[static_cast<std::size_t>(e.b)])
            continue;
        const int a = u.find(e.a);
        const int b = u.find(e.b);
        if (a != b && (u.size(a) < min_size || u.size(b) < min_size))
            u.join(a, b);
    }
}

image<rgb> rgbImageFromRgba(const unsigned char* source, int width, int height)
{
    image<rgb> im(width, height, false);
    for (int y = 0; y < height; ++y) {
        const unsigned char* in = source + static_cast<std::size_t>(y) * width * 4;
        rgb* out = im.row(y);
        for (int x = 0; x < width; ++x)
            out[x] = {in[4 * x], in[4 * x + 1], in[4 * x + 2]};
    }
    return im;
}

// Renumbers the labels (pixel indices standing for segments) into ids 0, 1, ... by first
// appearance in row-major order; returns how many there are.
unsigned renumber(int* labels, std::size_t pixelCount)
{
    std::vector<int> idOfLabel(pixelCount, -1);
    unsigned count = 0;
    for (std::size_t i = 0; i < pixelCount; ++i) {
        int& id = idOfLabel[static_cast<std::size_t>(labels[i])];
        if (id < 0) {
            id = static_cast<int>(count++);
            std::printf("map: %d->%d\n", labels[i], id);
        }
        labels[i] = id;
    }
    std::printf("segs: %u\n", count);
    return count;
}

// The colour mixed into a segment's pixels: three draws of the C library's generator seeded with
// the segment id.
std::array<int, 3> segmentColour(int id)
{
    std::srand(static_cast<unsigned>(id));
    std::array<int, 3> colour{};
    for (int& component : colour)
        component = std::rand() % 256;
    return colour;
}

void colourSegments(unsigned char* destination, const int* ids, std::size_t pixelCount,
                    unsigned segmentCount)
{
    std::vector<std::array<int, 3>> colours(segmentCount);
    for (unsigned id = 0; id < segmentCount; ++id)
        colours[id] = segmentColour(static_cast<int>(id));
    for (std::size_t i = 0; i < pixelCount; ++i) {
        const std::array<int, 3>& colour = colours[static_cast<std::size_t>(ids[i])];
        for (int c = 0; c < 3; ++c) {
            unsigned char& value = destination[4 * i + static_cast<std::size_t>(c)];
            value = static_cast<unsigned char>((value + colour[static_cast<std::size_t>(c)]) / 2);
        }
    }
}

void checkArguments(const void* source, const int* ids, int width, int height, int min_size)
{
    if (!source || !ids)
        throw std::invalid_argument("segment_image needs source pixels and room for the ids");
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("segment_image needs a non-empty image");
    if (static_cast<long long>(width) * height > INT_MAX)
        throw std::invalid_argument("segment_image: the image has too many pixels");
    if (min_size < 0)
        throw std::invalid_argument("segment_image: the minimum segment size is negative");
}

} // namespace

int segment_image(const image<rgb>& im, int* labels, float sigma, float k, int min_size)
{
    const int width = im.width();
    const int height = im.height();
    std::vector<edge> edges = buildEdges(smoothChannels(im, sigma));

    universe u = segment_graph(width * height, edges.size(), edges.data(), k);
    mergeSmallSegments(u, edges, min_size);
    edges = {};

    for (int i = 0; i < width * height; ++i)
        labels[i] = u.find(i);
    return u.num_sets();
}

int segment_image(const unsigned char* source, unsigned char* destination, int* ids, int width,
                  int height, float sigma, float k, int min_size, SegmentHierarchy& segs)
{
    checkArguments(source, ids, width, height, min_size);
    const std::size_t pixelCount =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height);

    std::printf("loading input image.\n");
    const image<rgb> input = rgbImageFromRgba(source, width, height);
    std::printf("processing\n");
    const int count = segment_image(input, ids, sigma, k, min_size);

    const unsigned idCount = renumber(ids, pixelCount);

    std::printf("build hierarchy\n");
    build_hierarchy(ids, width, height, segs);
    std::printf("segs collected: %d\n", static_cast<int>(segs.size()));

    if (destination)
        colourSegments(destination, ids, pixelCount, idCount);

    std::printf("got %d components\n", count);
    return count;
}

} // namespace segmentation
