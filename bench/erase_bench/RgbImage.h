#pragma once
// An 8-bit RGB picture read and written with OpenImageIO, and the hole rule of the benchmark's
// masks: a mask pixel is a hole when its red, green and blue bytes sum to 385 or more.
#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // rows top first, 3 bytes a pixel

    const uint8_t* pixel(int x, int y) const
    {
        return pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(x)) *
                                   3;
    }
    bool isHole(int x, int y) const
    {
        const uint8_t* p = pixel(x, y);
        return p[0] + p[1] + p[2] >= 385;
    }
};

// Reads any image OpenImageIO reads as 8-bit RGB (grey is spread to three channels). Throws
// std::runtime_error with the reader's message when it cannot.
RgbImage readRgbImage(const std::string& path);
// Writes an 8-bit RGB image; throws std::runtime_error when it cannot.
void writeRgbImage(const std::string& path, const RgbImage& image);

// Bounding box of the hole pixels of a mask, end excluded; empty when there is no hole.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};
PixelBox holeBox(const RgbImage& mask);
