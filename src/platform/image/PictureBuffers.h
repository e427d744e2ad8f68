// Pixel plumbing between Picture and OpenImageIO's ImageBuf: turning whatever channels a file has
// into upright premultiplied RGBA, scaling, and wrapping a picture for writing.
#pragma once

#include "platform/image/Picture.h"

#include <OpenImageIO/imagebuf.h>
#include <OpenImageIO/imageio.h>

#include <string>
#include <vector>

namespace PictureBuffers {

// The component type of a picture depth (8, 16 or 32).
OIIO::TypeDesc componentType(int bitsPerComponent);

// The picture depth that keeps a file's sample type: 8 for 8-bit samples, 32 for floating
// point, 16 for everything else.
int depthForSampleType(OIIO::TypeDesc sampleType);

// How a file's decoded pixels lie in memory: width x height pixels of `channels` samples at the
// picture depth, rows top first, tightly packed; alphaChannel -1 when there is none.
struct StoredLayout {
    int width = 0;
    int height = 0;
    int channels = 0;
    int alphaChannel = -1;
};

// The stored pixels as an upright RGBA picture at the given depth (8, 16 or 32), in one pass:
// grey is spread over the colours, a missing alpha becomes opaque, channels beyond four are
// dropped, and each pixel goes where its EXIF orientation (1-8) puts it. Throws std::bad_alloc
// when memory runs out.
Picture uprightPicture(const void* stored, const StoredLayout& layout, int bitsPerComponent,
                       int orientation, ColorSpace colorSpace);

// A picture read `factor` rows at a time from an open file, each factor x factor block of pixels
// averaged into one: RGBA floats in the file's own orientation, so that a large photo is never
// held whole. False with the reader's message in problems when the pixels cannot be read.
struct ReducedPixels {
    std::vector<float> rgba;
    StoredLayout layout; // 4 channels, alpha last
};
bool readReduced(OIIO::ImageInput& input, int factor, ReducedPixels& reduced,
                 std::string& problems);

// The buffer scaled so that its longer side is at most maxPixelSize (never enlarged).
OIIO::ImageBuf fittedInto(const OIIO::ImageBuf& source, int maxPixelSize);

// A picture of an RGBA buffer at the given depth.
Picture toPicture(const OIIO::ImageBuf& rgba, int bitsPerComponent, ColorSpace colorSpace);

// A read-only buffer over the picture's pixels (no copy); the picture must outlive it.
OIIO::ImageBuf wrap(const Picture& picture);

} // namespace PictureBuffers
