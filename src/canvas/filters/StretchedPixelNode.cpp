// The flat image of one pixel (see the header).
#include "canvas/filters/StretchedPixelNode.h"

#include "platform/ci/detail/Evaluator.h"

// A null image stays null; otherwise the result is a source node over extent whose rows are all
// filled with one pixel taken from onePixel.
ci::Image StretchedPixelNode::stretchedOver(const ci::Image& onePixel, const ci::Rect& extent)
{
    if (onePixel.isNull())
        return {};
    return ci::Image(std::make_shared<StretchedPixelNode>(onePixel, extent));
}

StretchedPixelNode::StretchedPixelNode(ci::Image onePixel, const ci::Rect& extent)
    : Node(Kind::Source, extent, {}), onePixel_(std::move(onePixel))
{
}

void StretchedPixelNode::readRow(int, int, int count, float* out) const
{
    // call_once makes the first row read, on whichever thread, evaluate the pixel, and every later
    // read waits for that and then reuses pixel_.
    std::call_once(computed_, [this] {
        const ci::PixelRect corner = ci::PixelRect::covering(onePixel_.extent());
        // An empty one-pixel image leaves pixel_ at its zero start value, so every row comes out
        // all zeros.
        if (corner.isEmpty())
            return;
        // Only the corner pixel at x0, y0 is evaluated, even when the image covers more than one
        // pixel.
        const ci::PixelRect pixel = ci::PixelRect::fromSize(corner.x0, corner.y0, 1, 1);
        const ci::detail::PixelBuffer buffer =
            ci::detail::Evaluator().evaluate(*onePixel_.node(), pixel);
        const float* p = buffer.pixel(pixel.x0, pixel.y0);
        pixel_ = {p[0], p[1], p[2], p[3]};
    });
    // The row's position is ignored: each of the count pixels gets the same four floats.
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < 4; ++c)
            out[4 * i + c] = pixel_[std::size_t(c)];
}
