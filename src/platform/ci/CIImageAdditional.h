// Images re-made from their own pixels under another colour-space tag: the image rendered from
// (0, 0) over its extent's truncated size into a 16-bit picture tagged with the colour space, as a
// new image of that picture. Null for a null image or one without a finite, non-empty extent.
#pragma once

#include "platform/ci/Image.h"
#include "platform/image/ColorSpace.h"

namespace CIImageAdditional {

ci::Image imageWithReplacedColorSpace(const ci::Image& image, const ColorSpace& colorSpace);
// Untagged: pixels nothing will colour-manage.
ci::Image imageWithoutColorSpace(const ci::Image& image);

} // namespace CIImageAdditional
