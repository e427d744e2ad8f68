#pragma once
// A plain 2-D image for the segmentation: width x height pixels of one type in a single block,
// with a table of row starts so that a pixel is reached without multiplying. image<rgb> is the
// colour input, image<float> one channel being smoothed.
//
// Rows point into the image's own block, so an image can be moved but not copied.
#include <cstddef>
#include <memory>
#include <vector>

namespace segmentation {

template <class T> class image {
public:
    // Zero-filled when init is true; otherwise the pixels are left for the caller to write.
    image(int width, int height, bool init = true)
        : width_(width), height_(height),
          data_(init ? std::make_unique<T[]>(count(width, height))
                     : std::make_unique_for_overwrite<T[]>(count(width, height))),
          rows_(static_cast<std::size_t>(height))
    {
        for (int y = 0; y < height; ++y)
            rows_[static_cast<std::size_t>(y)] = data_.get() + static_cast<std::size_t>(y) * width;
    }

    image(const image&) = delete;
    image& operator=(const image&) = delete;
    image(image&&) noexcept = default;
    image& operator=(image&&) noexcept = default;

    int width() const { return width_; }
    int height() const { return height_; }

    T& at(int x, int y) { return rows_[static_cast<std::size_t>(y)][x]; }
    const T& at(int x, int y) const { return rows_[static_cast<std::size_t>(y)][x]; }
    T* row(int y) { return rows_[static_cast<std::size_t>(y)]; }
    const T* row(int y) const { return rows_[static_cast<std::size_t>(y)]; }
    T* data() { return data_.get(); }
    const T* data() const { return data_.get(); }

private:
    static std::size_t count(int width, int height)
    {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    }

    int width_;
    int height_;
    std::unique_ptr<T[]> data_;
    std::vector<T*> rows_;
};

} // namespace segmentation
