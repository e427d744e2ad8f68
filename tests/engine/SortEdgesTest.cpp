// Tests of the edge sort: the same order as a comparison sort, with buckets small enough for the
// comparison sort and large enough for counting passes, with ties, zeros and signs.
#include "engine/segment/sort_edges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace segmentation;

namespace {

// Compares all three fields, so edges of equal weight must also carry the same endpoints in the
// same places. The four-iterator std::equal returns false when the lengths differ. Weights are
// compared with ==, so -0.0f and 0.0f count as equal here.
bool sameOrder(const std::vector<edge>& a, const std::vector<edge>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const edge& x, const edge& y) {
        return x.w == y.w && x.a == y.a && x.b == y.b;
    });
}

} // namespace

TEST(sort_edges, GivesTheComparisonOrderForEveryMixOfWeights)
{
    struct Case {
        const char* name;
        std::size_t count;
        // With 0, weights are drawn from the real distribution; otherwise from that many quarter
        // steps.
        int distinctWeights; // 0: continuous weights
        bool withNegatives;
    };
    const Case cases[] = {
        {"empty", 0, 0, false},           {"below the split size", 1000, 0, false},
        {"continuous", 200000, 0, false}, {"many ties", 200000, 7, false},
        {"one weight", 50000, 1, false},  {"negatives and both zeros", 100000, 0, true},
    };
    std::mt19937 random(5);
    for (const Case& c : cases) {
        std::uniform_real_distribution<float> weight(c.withNegatives ? -300.0f : 0.0f, 442.0f);
        // The range is clamped to at least 0..0, so the continuous cases still build a valid
        // distribution they never use.
        std::uniform_int_distribution<int> tie(0, std::max(c.distinctWeights - 1, 0));
        std::uniform_int_distribution<int> pixel(0, 1000000);
        std::vector<edge> edges(c.count);
        for (std::size_t i = 0; i < c.count; ++i) {
            // With 7 distinct weights the draws are 0, 0.25, … 1.5; with 1 every edge weighs 0.0f.
            float w = c.distinctWeights ? 0.25f * static_cast<float>(tie(random)) : weight(random);
            // Every 97th edge becomes a zero, and odd indexes get the negative one: index 0 gives
            // +0.0f, index 97 gives -0.0f.
            if (c.withNegatives && i % 97 == 0)
                w = (i % 2) ? -0.0f : 0.0f;
            edges[i] = {w, pixel(random), pixel(random)};
        }
        std::vector<edge> expected = edges;
        // The reference order comes from std::sort with edge's own operator<.
        std::sort(expected.begin(), expected.end());

        sort_edges(edges.data(), edges.size());
        EXPECT_TRUE(sameOrder(edges, expected)) << c.name;
    }
}
