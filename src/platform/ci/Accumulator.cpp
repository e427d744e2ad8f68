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
    // Rounds up, so a partial tile at the far edge still gets a slot: 2 * side + 1 pixels need 3
    // tiles.
    return (pixels + side - 1) / side;
}
} // namespace

Accumulator::Accumulator(const Rect& extent, PixelFormat format)
    : area_(PixelRect::covering(extent)), format_(format)
{
    if (format != PixelFormat::RGBA8 && format != PixelFormat::RGBA16 &&
        format != PixelFormat::RGBAf)
        throw std::invalid_argument("an accumulator holds RGBA8, RGBA16 or RGBAf pixels");
    // An area above 2^31 pixels is refused as well as an infinite extent.
    if (extent.isInfinite() || area_.area() > std::int64_t(1) << 31)
        throw std::invalid_argument("an accumulator needs a finite extent");
    columns_ = tilesAlong(area_.width());
    rows_ = tilesAlong(area_.height());
    // Every slot starts null, which reads as transparent and costs no pixel memory.
    tiles_.resize(std::size_t(columns_) * std::size_t(rows_));
}

Image Accumulator::image() const
{
    // The snapshot is built on first request and cached until the next write; it copies the tile
    // pointers, so every tile it holds becomes shared and a later write must copy it first.
    if (snapshot_.isNull())
        snapshot_ = Image(std::make_shared<detail::AccumulatorNode>(
            area_, format_, columns_,
            std::vector<std::shared_ptr<const Tile>>(tiles_.begin(), tiles_.end())));
    return snapshot_;
}

void Accumulator::setImage(const Image& image)
{
    setImage(image, area_.toRect());
}

PixelRect Accumulator::tileArea(std::size_t index) const
{
    // Tiles are stored row by row, columns_ per row.
    const int column = int(index % std::size_t(columns_));
    const int row = int(index / std::size_t(columns_));
    // Tiles in the last row or column may reach past area_; they are still full side by side
    // squares.
    return PixelRect::fromSize(area_.x0 + column * side, area_.y0 + row * side, side, side);
}

std::shared_ptr<Accumulator::Tile>& Accumulator::writableTile(std::size_t index)
{
    std::shared_ptr<Tile>& tile = tiles_[index];
    // A null tile is created zeroed, so the pixels a write does not cover stay transparent.
    if (!tile) {
        tile = std::make_shared<Tile>();
        tile->bytes.assign(std::size_t(side) * side * bytesPerPixel(format_), 0);
    } else if (tile.use_count() > 1) {
        tile = std::make_shared<Tile>(*tile);
    }
    return tile;
}

void Accumulator::setImage(const Image& image, const Rect& dirtyRect)
{
    // The dirty rect is rounded out to whole pixels and clipped to the extent; nothing outside the
    // extent is rendered or written.
    const PixelRect region = PixelRect::covering(dirtyRect).intersected(area_);
    if (region.isEmpty())
        return;
    const std::size_t pixelBytes = bytesPerPixel(format_);
    const std::size_t scratchRowBytes = std::size_t(region.width()) * pixelBytes;
    std::vector<std::uint8_t> scratch(scratchRowBytes * std::size_t(region.height()));
    context_.render(image, scratch.data(), scratchRowBytes, region, format_);

    // Dropping the cached snapshot first lowers the tiles' use counts, so tiles held by no image
    // returned earlier are written in place without copying.
    snapshot_ = Image();
    // Only tiles the region touches are visited: a region from area_.x0 + side to area_.x0 + 2 *
    // side covers column 1 alone.
    const int firstColumn = (region.x0 - area_.x0) / side;
    const int lastColumn = (region.x1 - 1 - area_.x0) / side;
    const int firstRow = (region.y0 - area_.y0) / side;
    const int lastRow = (region.y1 - 1 - area_.y0) / side;
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const std::size_t index = std::size_t(row * columns_ + column);
            const PixelRect tileRect = tileArea(index);
            const PixelRect part = tileRect.intersected(region);
            Tile& tile = *writableTile(index);
            // Scratch row region.y1 - 1 - y holds pixel row y, so the scratch runs from the
            // highest row down while each tile's rows run up from tileRect.y0.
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
    snapshot_ = Image();
    // Null tiles read as transparent; a tile's memory is freed unless a snapshot still holds it.
    std::fill(tiles_.begin(), tiles_.end(), nullptr);
}

void Accumulator::fill(const Color& color)
{
    // One tile rendered, then shared: a later write copies a shared tile before touching it.
    auto tile = std::make_shared<Tile>();
    // Sized but not zeroed, since render fills every byte of the one square tile.
    tile->bytes.resize(std::size_t(side) * side * bytesPerPixel(format_));
    context_.render(Image::constantColor(color), tile->bytes.data(),
                    std::size_t(side) * bytesPerPixel(format_),
                    PixelRect::fromSize(0, 0, side, side), format_);
    snapshot_ = Image();
    // Every slot shares the one tile; writableTile copies it on the first write to each slot.
    std::fill(tiles_.begin(), tiles_.end(), tile);
}

} // namespace ci
