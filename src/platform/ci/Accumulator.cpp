// Accumulator writes: render the dirty region once into a scratch bitmap of the stored format,
// then copy its rows into the tiles it covers, copying a tile first only while a snapshot holds it.
#include "platform/ci/Accumulator.h"

#include "platform/ci/detail/AccumulatorTiles.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace ci {

namespace {
constexpr int side = Accumulator::Tile::side;

int tilesAlong(int pixels)
{
    return (pixels + side - 1) / side;
}
} // namespace

Accumulator::Accumulator(const Rect& extent, PixelFormat format)
    : m_area(PixelRect::covering(extent)), m_format(format)
{
    if (format != PixelFormat::RGBA8 && format != PixelFormat::RGBA16 &&
        format != PixelFormat::RGBAf)
        throw std::invalid_argument("an accumulator holds RGBA8, RGBA16 or RGBAf pixels");
    if (extent.isInfinite() || m_area.area() > std::int64_t(1) << 31)
        throw std::invalid_argument("an accumulator needs a finite extent");
    m_columns = tilesAlong(m_area.width());
    m_rows = tilesAlong(m_area.height());
    m_tiles.resize(std::size_t(m_columns) * std::size_t(m_rows));
}

Image Accumulator::image() const
{
    if (m_snapshot.isNull())
        m_snapshot = Image(std::make_shared<detail::AccumulatorNode>(
            m_area, m_format, m_columns,
            std::vector<std::shared_ptr<const Tile>>(m_tiles.begin(), m_tiles.end())));
    return m_snapshot;
}

void Accumulator::setImage(const Image& image)
{
    setImage(image, m_area.toRect());
}

PixelRect Accumulator::tileArea(std::size_t index) const
{
    const int column = int(index % std::size_t(m_columns));
    const int row = int(index / std::size_t(m_columns));
    return PixelRect::fromSize(m_area.x0 + column * side, m_area.y0 + row * side, side, side);
}

std::shared_ptr<Accumulator::Tile>& Accumulator::writableTile(std::size_t index)
{
    std::shared_ptr<Tile>& tile = m_tiles[index];
    if (!tile) {
        tile = std::make_shared<Tile>();
        tile->bytes.assign(std::size_t(side) * side * bytesPerPixel(m_format), 0);
    } else if (tile.use_count() > 1) {
        tile = std::make_shared<Tile>(*tile);
    }
    return tile;
}

void Accumulator::setImage(const Image& image, const Rect& dirtyRect)
{
    const PixelRect region = PixelRect::covering(dirtyRect).intersected(m_area);
    if (region.isEmpty())
        return;
    const std::size_t pixelBytes = bytesPerPixel(m_format);
    const std::size_t scratchRowBytes = std::size_t(region.width()) * pixelBytes;
    std::vector<std::uint8_t> scratch(scratchRowBytes * std::size_t(region.height()));
    m_context.render(image, scratch.data(), scratchRowBytes, region, m_format);

    m_snapshot = Image();
    const int firstColumn = (region.x0 - m_area.x0) / side;
    const int lastColumn = (region.x1 - 1 - m_area.x0) / side;
    const int firstRow = (region.y0 - m_area.y0) / side;
    const int lastRow = (region.y1 - 1 - m_area.y0) / side;
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const std::size_t index = std::size_t(row * m_columns + column);
            const PixelRect tileRect = tileArea(index);
            const PixelRect part = tileRect.intersected(region);
            Tile& tile = *writableTile(index);
            for (int y = part.y0; y < part.y1; ++y)
                std::memcpy(tile.bytes.data() +
                                (std::size_t(y - tileRect.y0) * side + (part.x0 - tileRect.x0)) *
                                    pixelBytes,
                            scratch.data() + std::size_t(region.y1 - 1 - y) * scratchRowBytes +
                                std::size_t(part.x0 - region.x0) * pixelBytes,
                            std::size_t(part.width()) * pixelBytes);
        }
}

void Accumulator::clear()
{
    m_snapshot = Image();
    std::fill(m_tiles.begin(), m_tiles.end(), nullptr);
}

} // namespace ci
