// Re-tagging an image: a 16-bit render under the new tag.
#include "platform/ci/CIImageAdditional.h"

#include "platform/ci/ImageAdditional.h"

namespace CIImageAdditional {

ci::Image imageWithReplacedColorSpace(const ci::Image& image, const ColorSpace& colorSpace)
{
    return ci::Image::fromPicture(ImageAdditional::initWithCIImage(image, 16, colorSpace));
}

ci::Image imageWithoutColorSpace(const ci::Image& image)
{
    return imageWithReplacedColorSpace(image, ColorSpace());
}

} // namespace CIImageAdditional
