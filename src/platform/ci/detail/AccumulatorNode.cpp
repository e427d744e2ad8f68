// Reading an accumulator snapshot: a row crosses tiles; transparent tiles are not stored.
#include "platform/ci/detail/AccumulatorTiles.h"

#include "platform/ci/detail/PixelConversion.h"

#include <algorithm>
#include <cstring>

namespace ci::detail {

AccumulatorNode::AccumulatorNode(const PixelRect& area, PixelFormat format, int columns,
                                 std::vector<std::shared_ptr<const Accumulator::Tile>> tiles)
    : Node(Kind::Source, area.toRect(), {}), m_area(area), m_format(format), m_columns(columns),
      m_tiles(std::move(tiles))
{
}

void AccumulatorNode::readRow(int x, int y, int count, float* out) const
{
    constexpr int side = Accumulator::Tile::side;
    const int tileRow = (y - m_area.y0) / side;
    const int rowInTile = (y - m_area.y0) % side;
    const std::size_t pixelBytes = bytesPerPixel(m_format);
    for (int done = 0; done < count;) {
        const int column = (x + done - m_area.x0) / side;
        const int columnInTile = (x + done - m_area.x0) % side;
        const int span = std::min(count - done, side - columnInTile);
        float* target = out + std::size_t(done) * 4;
        const auto& tile = m_tiles[std::size_t(tileRow * m_columns + column)];
        if (!tile) {
            std::memset(target, 0, std::size_t(span) * 4 * sizeof(float));
        } else {
            const std::uint8_t* source =
                tile->bytes.data() + (std::size_t(rowInTile) * side + columnInTile) * pixelBytes;
            switch (m_format) {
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
