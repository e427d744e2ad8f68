// Test-time picture files; see ImageFixtures.h.
#include "ImageFixtures.h"

#include <OpenImageIO/imagebufalgo.h>
#include <exiv2/exiv2.hpp>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace fixtures {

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
    OIIO::ImageBufAlgo::fill(image, white, OIIO::ROI(0, marker, 0, marker, 0, 1, 0, channels));
    return image;
}

void write(const OIIO::ImageBuf& image, const std::filesystem::path& path)
{
    if (!image.write(path.string()))
        throw std::runtime_error("fixture not written: " + image.geterror());
}

void setExifTag(const std::filesystem::path& path, const std::string& key, const std::string& value)
{
    auto image = Exiv2::ImageFactory::open(path.string());
    image->readMetadata();
    Exiv2::ExifData exif = image->exifData();
    exif[key] = value;
    image->setExifData(exif);
    image->writeMetadata();
}

void truncate(const std::filesystem::path& path, double fraction)
{
    const std::string bytes = readBytes(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(double(bytes.size()) * fraction));
}

void writeText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path) << text;
}

std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

QString qpath(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

Picture solidPicture(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), {red, green, blue, 255});
    return Picture::fromPixels(width, height, 8, std::move(pixels));
}

Rgba pixelAt(const Picture& picture, int x, int y)
{
    const Picture floating = picture.convertedToDepth(32);
    const float* pixel = floating.row<float>(y) + std::size_t(x) * 4;
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

} // namespace fixtures
