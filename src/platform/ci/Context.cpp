// Tiled rendering over TBB. A render first computes the kept intermediates its plan names (each
// itself in tiles), then the tiles of the bounds, each converted straight into the bitmap.
// TBB comes before any Qt header: Qt's "emit" keyword macro breaks TBB's headers.
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <tbb/task_arena.h>

#include "platform/ci/Context.h"

#include "platform/ci/detail/Evaluator.h"
#include "platform/ci/detail/PixelConversion.h"
#include "platform/ci/detail/RenderPlan.h"
#include "platform/image/Picture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace ci {

namespace {

using detail::Evaluator;
using detail::KeptBuffers;
using detail::PixelBuffer;

// Two process-wide arenas created on first use, each with automatic concurrency and one slot
// reserved for the calling thread; the priority picks which one runs a render.
tbb::task_arena& arenaFor(RenderPriority priority)
{
    static tbb::task_arena display(tbb::task_arena::automatic, 1, tbb::task_arena::priority::high);
    static tbb::task_arena background(tbb::task_arena::automatic, 1,
                                      tbb::task_arena::priority::low);
    return priority == RenderPriority::Display ? display : background;
}

// Row-major tiles of at most tileSize, with edge tiles cut at the bounds: a width of 0..600 with
// tileSize 256 gives columns 0..256, 256..512 and 512..600. tileSize must be positive or the loops
// never advance.
std::vector<PixelRect> tilesOf(const PixelRect& bounds, int tileSize)
{
    std::vector<PixelRect> tiles;
    for (int y = bounds.y0; y < bounds.y1; y += tileSize)
        for (int x = bounds.x0; x < bounds.x1; x += tileSize)
            tiles.push_back(
                {x, y, std::min(x + tileSize, bounds.x1), std::min(y + tileSize, bounds.y1)});
    return tiles;
}

template <class TileWork>
void forEachTile(const PixelRect& bounds, int tileSize, const TileWork& work)
{
    const std::vector<PixelRect> tiles = tilesOf(bounds, tileSize);
    // A grain size of 1 with simple_partitioner splits the range down to single tiles, so each
    // tile can run on a different thread.
    tbb::parallel_for(
        tbb::blocked_range<std::size_t>(0, tiles.size(), 1),
        [&](const tbb::blocked_range<std::size_t>& range) {
            for (std::size_t i = range.begin(); i != range.end(); ++i)
                work(tiles[i]);
        },
        tbb::simple_partitioner());
}

// Computes the kept intermediates of a render of bounds, children first.
KeptBuffers computeKeptNodes(const detail::Node& root, const PixelRect& bounds, int tileSize)
{
    KeptBuffers kept;
    // Each evaluator reads the map as filled so far, so a later kept node reuses earlier buffers
    // instead of recomputing them; the map changes only after all tiles of a region finish.
    for (const detail::KeptRegion& entry : detail::planKeptRegions(root, bounds)) {
        // One buffer covers the whole region; tiles write disjoint parts of it.
        PixelBuffer pixels(entry.region);
        const Evaluator evaluator(&kept);
        forEachTile(entry.region, tileSize, [&](const PixelRect& tile) {
            evaluator.evaluateInto(*entry.node, tile, pixels);
        });
        kept.emplace(entry.node, std::move(pixels));
    }
    return kept;
}

} // namespace

Context::Context(ContextOptions options) : options_(std::move(options))
{
    // Clamped so tilesOf always advances: zero or a negative size becomes 1.
    options_.tileSize = std::max(1, options_.tileSize);
}

void Context::render(const Image& image, void* bitmap, std::size_t bytesPerRow,
                     const PixelRect& bounds, PixelFormat format) const
{
    // An empty bounds or a null bitmap returns before bytesPerRow is checked.
    if (bounds.isEmpty() || !bitmap)
        return;
    // Example: bounds 100 pixels wide in a format of 4 bytes per pixel need rows of at least 400
    // bytes.
    if (bytesPerRow < std::size_t(bounds.width()) * bytesPerPixel(format))
        throw std::invalid_argument("ci::Context::render: rows shorter than the bounds' width");
    auto* bytes = static_cast<unsigned char*>(bitmap);
    const std::size_t pixelBytes = bytesPerPixel(format);
    // A null image is rendered as the empty image, so every pixel comes out transparent.
    const detail::NodePtr root = image.isNull() ? Image::empty().node() : image.node();
    const int tileSize = options_.tileSize;
    // Isolated, so that a thread waiting inside a nested render (an area average computing its
    // mean) never picks up an outer tile that would wait for that same mean.
    arenaFor(options_.priority).execute([&] {
        tbb::this_task_arena::isolate([&] {
            // Kept intermediates are all computed before any output tile, inside the same arena
            // and isolation.
            const KeptBuffers kept = computeKeptNodes(*root, bounds, tileSize);
            const Evaluator evaluator(&kept);
            forEachTile(bounds, tileSize, [&](const PixelRect& tile) {
                const PixelBuffer pixels = evaluator.evaluateForReading(*root, tile);
                for (int y = tile.y0; y < tile.y1; ++y) {
                    // Flips rows, since y grows upward in the image but bitmap row 0 is the top:
                    // with bounds y 0..100, image row 99 lands in bitmap row 0.
                    const std::size_t bitmapRow = std::size_t(bounds.y1 - 1 - y);
                    // Each tile writes only its own row segments at its x offset, so tiles never
                    // write the same bytes.
                    detail::rowFromWorking(pixels.pixel(tile.x0, y), tile.width(), format,
                                           bytes + bitmapRow * bytesPerRow +
                                               std::size_t(tile.x0 - bounds.x0) * pixelBytes);
                }
            });
        });
    });
}

Picture Context::createPicture(const Image& image, const Rect& fromRect, int bitsPerComponent) const
{
    if (image.isNull() || fromRect.isEmpty() || fromRect.isInfinite() ||
        !Picture::isSupportedDepth(bitsPerComponent))
        return {};
    // The whole pixels that fromRect touches, so a fractional rectangle grows outward.
    const PixelRect bounds = PixelRect::covering(fromRect);
    const PixelFormat format = pixelFormatForDepth(bitsPerComponent);
    // Rows are packed: exactly width times pixel size, with no padding.
    const std::size_t rowBytes = std::size_t(bounds.width()) * bytesPerPixel(format);
    std::vector<std::uint8_t> pixels(rowBytes * std::size_t(bounds.height()));
    render(image, pixels.data(), rowBytes, bounds, format);
    return Picture::fromPixels(bounds.width(), bounds.height(), bitsPerComponent, std::move(pixels),
                               rowBytes, options_.outputColorSpace);
}

QImage Context::renderScaled(const Image& image, const Rect& fromRect, QSize size) const
{
    if (size.isEmpty() || fromRect.isEmpty() || fromRect.isInfinite())
        return {};
    // Factors mapping fromRect onto size; unequal sx and sy stretch the picture.
    const double sx = size.width() / fromRect.width;
    const double sy = size.height() / fromRect.height;
    // The translation moves fromRect's origin to (0, 0) and the scale makes it fill size; below a
    // scale of 0.5, transformed inserts the box prefilter (width 1000 onto 200 gives sx 0.2, a box
    // factor of 5).
    const Image placed = image.transformed(QTransform::fromTranslate(-fromRect.x, -fromRect.y) *
                                           QTransform::fromScale(sx, sy));
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    // Written straight into the QImage's buffer, stepping rows by its bytesPerLine.
    render(placed, result.bits(), std::size_t(result.bytesPerLine()),
           PixelRect::fromSize(0, 0, size.width(), size.height()), PixelFormat::BGRA8);
    return result;
}

} // namespace ci
