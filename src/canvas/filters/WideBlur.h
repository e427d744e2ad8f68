// The wide Gaussian blurs of the tonal filters (radii of tens to hundreds of pixels), made so
// that a redraw does not pay for them again. The picture is shrunk by box averaging, blurred
// small, and that small blurred copy is kept (PixelMemoNode) and handed out again while the
// filter's input, the radius and the region stay the same (FilterResultCache); each draw then
// only scales it back up. Kept this small, a 100-pixel blur of a 2-megapixel picture costs a
// few kilobytes.
#pragma once

#include "canvas/filters/FilterResultCache.h"

#include "platform/ci/Image.h"

namespace WideBlur {

// Deviation left on the shrunk copy at the least; the shrink is the largest power of two that
// leaves at least this much (BlurShrinkPlan).
inline constexpr double kLeastSmallRadius = 3.0;

// image blurred with the standard deviation radius (as "CIGaussianBlur" takes it) and cropped
// to extent. reuseKey names what is blurred (the filter's own input and the numbers that make the
// blurred picture from it), since the picture handed in is rebuilt on every redraw; the radius
// and extent are added to it here.
ci::Image blurred(const ci::Image& image, double radius, const ci::Rect& extent,
                  FilterResultCache::Key reuseKey);

} // namespace WideBlur
