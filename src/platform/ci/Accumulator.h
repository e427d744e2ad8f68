// A bitmap of a fixed extent and format that images are rendered into, region by region, and
// whose current pixels are an image of the graph: the mask the user paints is one.
//
// image() is a snapshot: it never changes, however the accumulator is written afterwards. The
// pixels live in tiles shared copy-on-write between the accumulator and its snapshots, so a
// snapshot costs nothing and a write copies only the tiles it touches that a snapshot still holds.
// Rendering an image that reads the accumulator's own snapshot back into it is therefore safe
// (the brush: new mask = dab over current mask).
//
// Use an accumulator from one thread at a time; its snapshots may be rendered anywhere.
#pragma once

#include "platform/ci/Color.h"
#include "platform/ci/Context.h"
#include "platform/ci/Image.h"
#include "platform/ci/PixelFormat.h"
#include "platform/ci/PixelRect.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ci {

class Accumulator {
public:
    // extent is rounded out to whole pixels; format is RGBA8, RGBA16 or RGBAf (others throw
    // std::invalid_argument). Starts transparent.
    Accumulator(const Rect& extent, PixelFormat format);

    Rect extent() const { return area_.toRect(); }
    PixelFormat format() const { return format_; }

    // The current pixels, frozen (the same image until the next write).
    Image image() const;

    // Renders image over the whole extent.
    void setImage(const Image& image);
    // Renders image over dirtyRect (within the extent); pixels elsewhere keep their values.
    void setImage(const Image& image, const Rect& dirtyRect);
    // Everything transparent again.
    void clear();
    // Every pixel the colour. Costs one tile: the tiles share it until they are written.
    void fill(const Color& color);

    struct Tile;

private:
    std::shared_ptr<Tile>& writableTile(std::size_t index);
    PixelRect tileArea(std::size_t index) const;

    PixelRect area_;
    PixelFormat format_;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<std::shared_ptr<Tile>> tiles_; // null = transparent
    mutable Image snapshot_;
    Context context_;
};

} // namespace ci
