// Reading an accumulator snapshot: a row crosses tiles; transparent tiles are not stored.
#include "platform/ci/detail/AccumulatorTiles.h"

#include "platform/ci/detail/PixelConversion.h"

#include <algorithm>
#include <cstring>

namespace ci::detail {

AccumulatorNode::AccumulatorNode(const PixelRect& area, PixelFormat format, int columns,
                                 std::vector<std::shared_ptr<const Accumulator::Tile>> tiles)
    : Node(Kind::Source, area.toRect(), {}), area_(area), format_(format), columns_(columns),
      tiles_(std::move(tiles))
{
}

void AccumulatorNode::readRow(int x, int y, int count, float* out) const
{
    constexpr int side = Accumulator::Tile::side;
    // Counted from the area's bottom edge: with area y0 0 and a side of 128, y 300 is tile row 2,
    // row 44. This needs y >= y0, because integer division truncates.
    const int tileRow = (y - area_.y0) / side;
    const int rowInTile = (y - area_.y0) % side;
    const std::size_t pixelBytes = bytesPerPixel(format_);
    for (int done = 0; done < count;) {
        const int column = (x + done - area_.x0) / side;
        const int columnInTile = (x + done - area_.x0) % side;
        // A span stops at the tile's right edge: at columnInTile 100 with 50 pixels left, 28 are
        // read now and the rest from the next tile.
        const int span = std::min(count - done, side - columnInTile);
        // The output holds 4 floats per pixel.
        float* target = out + std::size_t(done) * 4;
        // Tiles are stored row by row, columns_ to a row.
        const auto& tile = tiles_[std::size_t(tileRow * columns_ + column)];
        // A missing tile is fully transparent and reads as zeros.
        if (!tile) {
            std::memset(target, 0, std::size_t(span) * 4 * sizeof(float));
        } else {
            // Byte offset of the first pixel: (row * side + column) * bytes per pixel.
            const std::uint8_t* source =
                tile->bytes.data() + (std::size_t(rowInTile) * side + columnInTile) * pixelBytes;
            // The stored format picks the rowToWorking overload: 16-bit, float or, for every other
            // format, bytes.
            switch (format_) {
            case PixelFormat::RGBA16:
                rowToWorking(reinterpret_cast<const std::uint16_t*>(source), span, target);
                break;
            case PixelFormat::RGBAf:
                rowToWorking(reinterpret_cast<const float*>(source), span, target);
                break;
            default:
                rowToWorking(source, span, target);
                break;
            }
        }
        done += span;
    }
}

} // namespace ci::detail
