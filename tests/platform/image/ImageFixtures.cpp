// Test-time picture files; see ImageFixtures.h.
#include "ImageFixtures.h"

#include <OpenImageIO/imagebufalgo.h>
#include <exiv2/exiv2.hpp>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace fixtures {

// Two- and four-channel images get their last channel marked as alpha. Black is filled with alpha
// 1, so the background is opaque.
OIIO::ImageBuf markedImage(int width, int height, int channels, OIIO::TypeDesc format, int marker)
{
    OIIO::ImageSpec spec(width, height, channels, format);
    if (channels == 4 || channels == 2)
        spec.alpha_channel = channels - 1;
    OIIO::ImageBuf image(spec);
    std::vector<float> black(std::size_t(channels), 0.0f);
    std::vector<float> white(std::size_t(channels), 1.0f);
    if (spec.alpha_channel >= 0)
        black[std::size_t(spec.alpha_channel)] = 1.0f;
    OIIO::ImageBufAlgo::fill(image, black);
    // The ROI ends are exclusive: with the default marker 8, pixels 0 to 7 in x and y turn white,
    // and so does alpha, at 1.
    OIIO::ImageBufAlgo::fill(image, white, OIIO::ROI(0, marker, 0, marker, 0, 1, 0, channels));
    return image;
}

void write(const OIIO::ImageBuf& image, const std::filesystem::path& path)
{
    // A fixture that fails to write throws with OpenImageIO's message, so the test stops at the
    // cause rather than at a later read.
    if (!image.write(path.string()))
        throw std::runtime_error("fixture not written: " + image.geterror());
}

void setExifTag(const std::filesystem::path& path, const std::string& key, const std::string& value)
{
    // Existing metadata is read first and a modified copy is written back, so every other tag in
    // the file is kept. Assigning a string lets Exiv2 parse the text form.
    auto image = Exiv2::ImageFactory::open(path.string());
    image->readMetadata();
    Exiv2::ExifData exif = image->exifData();
    exif[key] = value;
    image->setExifData(exif);
    image->writeMetadata();
}

namespace {

// Writes `size` bytes most significant first. For example, 0x0102 with size 2 gives bytes 01 02.
void putBigEndian(std::string& bytes, std::size_t at, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + std::size_t(i)] = char((value >> (8 * (size - 1 - i))) & 0xFF);
}

std::uint32_t bigEndian(const std::string& bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | std::uint8_t(bytes[at + std::size_t(i)]);
    return value;
}

std::uint32_t crc32(const std::string& bytes, std::size_t from, std::size_t to)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < to; ++i) {
        crc ^= std::uint8_t(bytes[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The frame header (SOF0-2) holds height then width after its length and precision.
void declareJpegSize(std::string& bytes, std::uint32_t width, std::uint32_t height)
{
    // Scanning starts at 2, just past the start-of-image marker. Each segment's two-byte length
    // counts itself but not the marker, so the next segment is at at + 2 + length.
    for (std::size_t at = 2; at + 4 < bytes.size();) {
        const auto marker = std::uint8_t(bytes[at + 1]);
        if (marker >= 0xC0 && marker <= 0xC2) {
            // The height sits at offset 5 from the marker: 2 marker bytes, 2 length bytes and 1
            // precision byte. The width follows at 7.
            putBigEndian(bytes, at + 5, height, 2);
            putBigEndian(bytes, at + 7, width, 2);
            return;
        }
        at += 2 + bigEndian(bytes, at + 2, 2);
    }
    throw std::runtime_error("fixture: no JPEG frame header");
}

// IHDR is the first chunk: width and height, then its checksum after 13 bytes of data.
void declarePngSize(std::string& bytes, std::uint32_t width, std::uint32_t height)
{
    // The 8-byte signature plus IHDR's 4-byte length and 4-byte type put the width at 16 and the
    // height at 20.
    putBigEndian(bytes, 16, width, 4);
    putBigEndian(bytes, 20, height, 4);
    // The checksum covers the chunk type and its 13 data bytes, bytes 12 to 28, and is stored
    // right after them at 29.
    putBigEndian(bytes, 29, crc32(bytes, 12, 29), 4);
}

// Little-endian TIFF: tags 256 and 257 of the first directory, as long values.
void declareTiffSize(std::string& bytes, std::uint32_t width, std::uint32_t height)
{
    auto little = [&](std::size_t at, int size) {
        std::uint32_t value = 0;
        // Reads little-endian by starting from the highest byte, the reverse of bigEndian.
        for (int i = size - 1; i >= 0; --i)
            value = (value << 8) | std::uint8_t(bytes[at + std::size_t(i)]);
        return value;
    };
    auto putLittle = [&](std::size_t at, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes[at + std::size_t(i)] = char((value >> (8 * i)) & 0xFF);
    };
    if (bytes.compare(0, 2, "II") != 0)
        throw std::runtime_error("fixture: not a little-endian TIFF");
    // Offset 4 holds the first directory's offset. The directory starts with a two-byte entry
    // count, and each entry is 12 bytes: tag, type, count and value.
    const std::size_t directory = little(4, 4);
    const std::uint32_t entries = little(directory, 2);
    for (std::uint32_t e = 0; e < entries; ++e) {
        const std::size_t entry = directory + 2 + 12 * std::size_t(e);
        const std::uint32_t tag = little(entry, 2);
        if (tag != 256 && tag != 257)
            continue;
        // Whatever type the writer chose, the entry becomes one 4-byte value, so sizes above 65535
        // fit inline in the value field.
        putLittle(entry + 2, 4, 2); // type LONG
        putLittle(entry + 4, 1, 4);
        putLittle(entry + 8, tag == 256 ? width : height, 4);
    }
}

} // namespace

void declareSize(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height)
{
    // The whole file is read, patched in memory by its extension and written back. Any other
    // extension throws before anything is written.
    std::string bytes = readBytes(path);
    const std::string extension = path.extension().string();
    if (extension == ".jpg")
        declareJpegSize(bytes, width, height);
    else if (extension == ".png")
        declarePngSize(bytes, width, height);
    else if (extension == ".tif")
        declareTiffSize(bytes, width, height);
    else
        throw std::runtime_error("fixture: cannot declare a size in " + extension);
    writeBytes(path, bytes);
}

void corruptJpegData(const std::filesystem::path& path)
{
    std::string bytes = readBytes(path);
    // The first scan marker is the search point. The stray bytes go halfway between it and the end
    // of the file, well inside the compressed data.
    const std::size_t scan = bytes.find("\xFF\xDA");
    if (scan == std::string::npos)
        throw std::runtime_error("fixture: no JPEG scan");
    // A marker in the middle of the data: the segment ends early there.
    const std::size_t middle = (scan + bytes.size()) / 2;
    bytes[middle] = char(0xFF);
    bytes[middle + 1] = char(0xD5);
    writeBytes(path, bytes);
}

void truncate(const std::filesystem::path& path, double fraction)
{
    const std::string bytes = readBytes(path);
    // The cut is rounded down: a 1000-byte file at 0.5 keeps 500 bytes.
    writeBytes(path, bytes.substr(0, std::size_t(double(bytes.size()) * fraction)));
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    // Truncating first means a shorter content replaces the file completely instead of leaving old
    // bytes at its end.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
}

void writeText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path) << text;
}

std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string, since the stream iterators meet the end
    // at once.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

QString qpath(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

Picture solidPicture(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    std::vector<std::uint8_t> pixels;
    // Four bytes per pixel in RGBA order, with alpha always 255.
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), {red, green, blue, 255});
    return Picture::fromPixels(width, height, 8, std::move(pixels));
}

Rgba pixelAt(const Picture& picture, int x, int y)
{
    // Converting to 32-bit float lets any depth be read the same way, as four floats per pixel
    // scaled to 0..1.
    const Picture floating = picture.convertedToDepth(32);
    const float* pixel = floating.row<float>(y) + std::size_t(x) * 4;
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

} // namespace fixtures
