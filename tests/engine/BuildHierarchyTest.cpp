// Tests of the hierarchy of nested segments, on segment id maps drawn as text: one character per
// pixel, the digit (or letter from 'a' on for 10 and up) the pixel's segment id.
#include "engine/segment/build_hierarchy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

using namespace segmentation;

namespace {

// A segment id map: width * height ids, stored row by row from the top-left pixel.
struct IdMap {
    int width;
    int height;
    std::vector<int> ids;
};

// Digits give 0 to 9 and letters from 'a' on give 10 and up; for example 'c' gives 10 + 2 = 12.
int idOfCharacter(char c)
{
    return c >= 'a' ? 10 + (c - 'a') : c - '0';
}

IdMap idMap(const std::vector<std::string>& rows)
{
    // The width is taken from the first row, so every row must be as long as it; ids follow row
    // after row.
    IdMap map{static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), {}};
    for (const std::string& row : rows)
        for (const char c : row)
            map.ids.push_back(idOfCharacter(c));
    return map;
}

bool contains(const std::vector<int>& ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Lists the direct children of `id` in the order its children container is iterated; `id` must
// exist, since node() is dereferenced.
std::vector<int> childIds(const SegmentHierarchy& segs, int id)
{
    std::vector<int> ids;
    for (const auto& [childId, child] : segs.node(id)->children)
        ids.push_back(childId);
    return ids;
}

struct NestingCase {
    const char* name;
    std::vector<std::string> rows;
    // Compared in order with childIds() of the root, so the expected list must follow that order.
    std::vector<int> rootChildren;
    std::vector<std::pair<int, int>> nested;    // (encloser, enclosed): a descendant
    std::vector<std::pair<int, int>> notNested; // (segment, other): not a descendant
};

} // namespace

// Each case builds a fresh hierarchy and checks the node count, the root's direct children, and
// which pairs are or are not nested.
TEST(build_hierarchy, EnclosedSegmentsAreDescendantsAndNeighboursAreNot)
{
    // The maps are pictures, kept as drawn.
    // clang-format off
    const NestingCase cases[] = {
        {"rings",
         {"0000000000",
          "0111111110",
          "0122222210",
          "0122332210",
          "0122332210",
          "0122222210",
          "0111111110",
          "0000000000"},
         {0},
         {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}},
         {{3, 2}, {2, 1}}},
        {"side by side, the right one holding a block",
         {"000111111",
          "000122221",
          "000122221",
          "000111111"},
         {0, 1},
         {{1, 2}},
         {{0, 1}, {0, 2}, {1, 0}}},
        {"two holes with their own contents",
         {"0000000000000",
          "0111110222220",
          "0133310244420",
          "0133310244420",
          "0111110222220",
          "0000000000000"},
         {0},
         {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 3}, {2, 4}},
         {{1, 2}, {1, 4}, {2, 1}, {2, 3}}},
        {"hole content touching the inner rim on one side only",
         {"00000000",
          "01111110",
          "01222110",
          "01222110",
          "01111110",
          "00000000"},
         {0},
         {{0, 1}, {1, 2}},
         {{2, 1}}},
        {"two segments sharing one hole",
         {"000000000",
          "011111110",
          "012222310",
          "012222310",
          "011111110",
          "000000000"},
         {0},
         {{1, 2}, {1, 3}},
         {{2, 3}, {3, 2}}},
        {"a ring open to the border holds nothing",
         {"0000000",
          "0111110",
          "0122210",
          "0122210",
          "0122210"},
         {0, 1, 2},
         {},
         {{1, 2}, {0, 2}}},
    };
    // clang-format on

    for (const NestingCase& c : cases) {
        const IdMap map = idMap(c.rows);
        SegmentHierarchy segs;
        build_hierarchy(map.ids.data(), map.width, map.height, segs);

        // Ids in every map run from 0 without gaps, so the largest id plus one counts the
        // segments; "rings" has ids 0 to 3, giving 4.
        const int segmentCount = *std::max_element(map.ids.begin(), map.ids.end()) + 1;
        // One node per segment plus the root, kRootId; "rings" therefore holds 5 nodes.
        EXPECT_EQ(segs.size(), static_cast<std::size_t>(segmentCount) + 1) << c.name;
        // Only segments not enclosed by another hang from the root: in the open-ring case 0, 1 and
        // 2 all reach the border, so all three are root children.
        EXPECT_EQ(childIds(segs, SegmentHierarchy::kRootId), c.rootChildren) << c.name;
        for (const auto& [outer, inner] : c.nested)
            EXPECT_TRUE(contains(segs.descendants(outer), inner))
                << c.name << ": " << inner << " under " << outer;
        for (const auto& [segment, other] : c.notNested)
            EXPECT_FALSE(contains(segs.descendants(segment), other))
                << c.name << ": " << other << " not under " << segment;
    }
}

TEST(build_hierarchy, DeepNestingListsEveryInnerRingDepthFirst)
{
    // 12 concentric square rings, ids 0 (outermost) to 11.
    constexpr int rings = 12;
    // The side is 24 and each pixel takes its distance to the nearest border, so ring 0 is the
    // outer frame and ring 11 the central 2 x 2 block.
    constexpr int side = 2 * rings;
    std::vector<int> ids(side * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            ids[static_cast<std::size_t>(y * side + x)] =
                std::min({x, y, side - 1 - x, side - 1 - y});
    SegmentHierarchy segs;
    build_hierarchy(ids.data(), side, side, segs);

    // Ring r must list exactly r+1 to 11, in that order; ring 0 lists 11 ids and ring 11 none.
    for (int ring = 0; ring < rings; ++ring) {
        std::vector<int> expected;
        for (int inner = ring + 1; inner < rings; ++inner)
            expected.push_back(inner);
        EXPECT_EQ(segs.descendants(ring), expected) << "ring " << ring;
    }
}

TEST(build_hierarchy, MissingNodesAndBadInput)
{
    // Two segments side by side, ids 0 and 1; id 7 never occurs.
    const IdMap map = idMap({"0011", "0011"});
    SegmentHierarchy segs;
    build_hierarchy(map.ids.data(), map.width, map.height, segs);
    // An unknown id gives null from node() and an empty list from descendants(), without throwing.
    EXPECT_EQ(segs.node(7), nullptr);
    EXPECT_TRUE(segs.descendants(7).empty());

    // A second build starts afresh.
    const IdMap single = idMap({"000", "000"});
    // The same hierarchy is reused: only the root and segment 0 must remain, and nothing from the
    // earlier build.
    build_hierarchy(single.ids.data(), single.width, single.height, segs);
    EXPECT_EQ(segs.size(), 2u);
    EXPECT_FALSE(segs.contains(1));

    // A negative id, null data and a zero width are each rejected with std::invalid_argument.
    const std::vector<int> negative{0, -2};
    EXPECT_THROW(build_hierarchy(negative.data(), 2, 1, segs), std::invalid_argument);
    EXPECT_THROW(build_hierarchy(nullptr, 2, 1, segs), std::invalid_argument);
    EXPECT_THROW(build_hierarchy(single.ids.data(), 0, 1, segs), std::invalid_argument);
}
