// Picture files made at test time: small images written with OpenImageIO, metadata set with
// Exiv2, and files damaged on purpose.
#pragma once

#include "platform/image/Picture.h"

#include <OpenImageIO/imagebuf.h>

#include <QString>

#include <filesystem>
#include <string>

namespace fixtures {

// A width x height image of `channels` channels at `format`, black but for a white square of
// `marker` pixels in the top-left corner (alpha, when present, is opaque).
OIIO::ImageBuf markedImage(int width, int height, int channels, OIIO::TypeDesc format,
                           int marker = 8);

// Writes the buffer (with any extra attributes already set on its spec) to the path.
void write(const OIIO::ImageBuf& image, const std::filesystem::path& path);

// Sets one EXIF tag in an existing file with Exiv2, in Exiv2's text form ("6", "1/250").
void setExifTag(const std::filesystem::path& path, const std::string& key,
                const std::string& value);

// Rewrites the picture size a JPEG, PNG or TIFF file declares (chosen by the file's extension),
// leaving its pixel data as it was: a tiny file that claims a huge picture.
void declareSize(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height);

// Puts a stray marker in the middle of a JPEG's compressed data, keeping its end marker.
void corruptJpegData(const std::filesystem::path& path);

// Keeps the first `fraction` of the file's bytes.
void truncate(const std::filesystem::path& path, double fraction);

void writeText(const std::filesystem::path& path, const std::string& text);
std::string readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::string& bytes);

QString qpath(const std::filesystem::path& path);

// An opaque 8-bit picture filled with one colour.
Picture solidPicture(int width, int height, std::uint8_t red, std::uint8_t green,
                     std::uint8_t blue);

// The red, green, blue and alpha of a picture's pixel, scaled to 0..1.
struct Rgba {
    float red, green, blue, alpha;
};
Rgba pixelAt(const Picture& picture, int x, int y);

} // namespace fixtures
