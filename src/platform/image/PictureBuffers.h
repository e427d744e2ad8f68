// Moving pixels between pictures and OpenImageIO buffers: turning whatever channels a file has
// into premultiplied RGBA, making it upright, and wrapping a picture for writing.
#pragma once

#include "platform/image/Picture.h"

#include <OpenImageIO/imagebuf.h>

namespace PictureBuffers {

// The component type of a picture depth (8, 16 or 32).
OIIO::TypeDesc componentType(int bitsPerComponent);

// The picture depth that keeps a file's sample type: 8 for 8-bit samples, 32 for floating
// point, 16 for everything else.
int depthForSampleType(OIIO::TypeDesc sampleType);

// Four channels, red, green, blue and alpha: grey is spread over the colours, a missing alpha
// becomes opaque, channels beyond four are dropped.
OIIO::ImageBuf toRgba(const OIIO::ImageBuf& source);

// The buffer turned as its EXIF orientation (1-8) says, so that it is upright.
OIIO::ImageBuf upright(const OIIO::ImageBuf& source, int orientation);

// The buffer scaled so that its longer side is at most maxPixelSize (never enlarged).
OIIO::ImageBuf fittedInto(const OIIO::ImageBuf& source, int maxPixelSize);

// A picture of an RGBA buffer at the given depth.
Picture toPicture(const OIIO::ImageBuf& rgba, int bitsPerComponent, ColorSpace colorSpace);

// A read-only buffer over the picture's pixels (no copy); the picture must outlive it.
OIIO::ImageBuf wrap(const Picture& picture);

} // namespace PictureBuffers
