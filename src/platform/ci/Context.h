// Renders regions of images into bitmaps. Only the region asked for is computed: the region is cut
// into tiles that threads render at once (TBB), each tile pulling through the graph just the
// pixels its nodes need. Intermediates read with wide margins (the small image of a large blur)
// are computed once per render, not once per tile.
//
// A display context runs its tiles at high priority, a background context (baking, saving,
// thumbnails) at low priority, so a bake never holds up drawing. Contexts are cheap to keep and
// safe to use from several threads at once; keep one per surface or task rather than one per
// frame.
//
// Bitmaps are written top row first: row 0 of the bitmap is the top row of the region (the
// largest y). There is no colour management: pixels pass through as they are, and pictures made
// here carry the output colour space as their tag.
#pragma once

#include "platform/ci/Image.h"
#include "platform/ci/PixelFormat.h"
#include "platform/ci/PixelRect.h"
#include "platform/image/ColorSpace.h"

#include <QImage>
#include <QSize>

#include <cstddef>

class Picture;

namespace ci {

enum class RenderPriority { Display, Background };

struct ContextOptions {
    int tileSize = 256; // pixels on a side of a tile
    RenderPriority priority = RenderPriority::Display;
    ColorSpace outputColorSpace;  // tag of the pictures the context makes
    ColorSpace workingColorSpace; // recorded only: the working space is the input's own values
};

class Context {
public:
    explicit Context(ContextOptions options = {});

    const ContextOptions& options() const { return options_; }

    // Writes bounds of image into bitmap (bytesPerRow apart, at least bounds' width of pixels of
    // format). Pixels outside the image's extent are transparent. A null image renders as
    // transparent; an empty bounds writes nothing. Rows shorter than the bounds' width throw
    // std::invalid_argument.
    void render(const Image& image, void* bitmap, std::size_t bytesPerRow, const PixelRect& bounds,
                PixelFormat format) const;

    // A picture of the whole pixels covering fromRect, at 8, 16 or 32 bits per component, tagged
    // with the output colour space. Null for a null image, or an empty or infinite rectangle.
    Picture createPicture(const Image& image, const Rect& fromRect, int bitsPerComponent = 8) const;

    // fromRect of image scaled to fill an image of size (Format_ARGB32_Premultiplied), as a
    // surface draws a picture into a view: shrinking is box-prefiltered, and only the pixels of
    // the result are computed. Null for an empty size or rectangle.
    QImage renderScaled(const Image& image, const Rect& fromRect, QSize size) const;

private:
    ContextOptions options_;
};

} // namespace ci
