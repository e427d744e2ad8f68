#pragma once
// Engine buffers built in code for the driver and filler tests: a textured photo (and extra
// frames), mask values set per rectangle, and pixel access by frame, column and row.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace enginetest {

class EngineBuffer {
public:
    EngineBuffer(int width, int height, int frames = 1)
        : width_(width), height_(height), frames_(frames),
          data_(static_cast<std::size_t>(width) * height * frames * 4, 0.0f)
    {
        for (int f = 0; f < frames; ++f) {
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    float* p = pixel(x, y, f);
                    p[0] = static_cast<float>((x * 37 + y * 11 + f * 50) % 256);
                    p[1] = static_cast<float>((x * 5 + y * 23) % 256);
                    p[2] = static_cast<float>((x * y + 7 * f) % 256);
                    p[3] = 255.0f;
                }
            }
        }
    }

    float* pixel(int x, int y, int frame = 0)
    {
        return data_.data() + ((static_cast<std::size_t>(frame) * height_ + y) * width_ + x) * 4;
    }
    const float* pixel(int x, int y, int frame = 0) const
    {
        return data_.data() + ((static_cast<std::size_t>(frame) * height_ + y) * width_ + x) * 4;
    }

    // Sets the mask value of the rectangle [x, x + w) x [y, y + h) of a frame.
    void setMask(int x, int y, int w, int h, float value, int frame = 0)
    {
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx)
                pixel(xx, yy, frame)[3] = value;
    }

    void setColour(int x, int y, float red, float green, float blue, int frame = 0)
    {
        float* p = pixel(x, y, frame);
        p[0] = red;
        p[1] = green;
        p[2] = blue;
    }

    const float* data() const { return data_.data(); }
    float* data() { return data_.data(); }
    int width() const { return width_; }
    int height() const { return height_; }
    int frames() const { return frames_; }

    // The same buffer with only its first frame, the photo.
    EngineBuffer firstFrameOnly() const
    {
        EngineBuffer photo(width_, height_);
        std::copy(data_.begin(), data_.begin() + static_cast<std::ptrdiff_t>(photo.data_.size()),
                  photo.data_.begin());
        return photo;
    }

    // Room for one frame of output.
    std::vector<float> output() const
    {
        return std::vector<float>(static_cast<std::size_t>(width_) * height_ * 4, -1.0f);
    }

private:
    int width_;
    int height_;
    int frames_;
    std::vector<float> data_;
};

} // namespace enginetest
