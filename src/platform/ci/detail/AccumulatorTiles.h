// The tiled storage shared between an accumulator and its snapshots: square tiles of stored
// pixels, each row y-up, and the snapshot source node that reads them.
#pragma once

#include "platform/ci/Accumulator.h"
#include "platform/ci/detail/Node.h"

namespace ci {

struct Accumulator::Tile {
    // Pixels on a side of a tile.
    static constexpr int side = 128;
    std::vector<std::uint8_t> bytes; // side x side pixels, row r is y = tile's y0 + r
};

namespace detail {

class AccumulatorNode final : public Node {
public:
    AccumulatorNode(const PixelRect& area, PixelFormat format, int columns,
                    std::vector<std::shared_ptr<const Accumulator::Tile>> tiles);

    void readRow(int x, int y, int count, float* out) const override;

private:
    PixelRect area_;
    PixelFormat format_;
    int columns_;
    std::vector<std::shared_ptr<const Accumulator::Tile>> tiles_;
};

} // namespace detail
} // namespace ci
