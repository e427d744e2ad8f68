#pragma once
// The erase engine's image: a row-major grid of 16-byte pixel records (colour on a 0-255 scale, two
// gradient bytes, a state and a patch flag). Both fillers work on it; the driver stacks the frames
// of the photo and its extra sources one under the other in a single image.
//
// Images are shared through Loki's reference-counted SmartPtr (counts from the small-object
// allocator). The counts are not thread-safe: make, copy and drop these pointers on the engine's
// thread only, and hand worker threads plain references.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <loki/SmartPtr.h>

class MaskedImage;
using MaskedImagePtr = Loki::SmartPtr<MaskedImage>;

class MaskedImage {
public:
    // Pixel states.
    static constexpr uint8_t CLEAR = 0;     // known, usable as a source
    static constexpr uint8_t MASKED = 1;    // hole, to be filled
    static constexpr uint8_t FORBIDDEN = 2; // neither filled nor used as a source
    static constexpr uint8_t PROCESSED = 3; // filled by the contour-inward filler

    struct pixel_t {
        float red;
        float green;
        float blue;
        uint8_t gradientX; // horizontal luminance gradient, 0-255
        uint8_t gradientY; // vertical luminance gradient, 0-255
        uint8_t state;
        uint8_t patchFlag; // 1 when the patch around the pixel holds a hole pixel

        // Gradient bytes from the four direct neighbours (the pixel itself stands in at the edge).
        void set_gradients(const pixel_t& left, const pixel_t& right, const pixel_t& above,
                           const pixel_t& below);
    };

    // Live images, for the driver's log line.
    static std::atomic<int> instances;

    MaskedImage(int width, int height);
    MaskedImage(const MaskedImage& other);
    // Takes over the other image's pixels, leaving it empty.
    MaskedImage(MaskedImage&& other) noexcept;
    MaskedImage& operator=(const MaskedImage&) = delete;
    virtual ~MaskedImage();

    // Called after the states changed; the base keeps nothing derived from them.
    virtual void commit_changes() {}

    // A deep copy.
    MaskedImagePtr copy() const;

    int width() const { return width_; }
    int height() const { return height_; }
    std::size_t pixelCount() const { return pixels_.size(); }

    pixel_t& pixel(int x, int y) { return pixels_[index(x, y)]; }
    const pixel_t& pixel(int x, int y) const { return pixels_[index(x, y)]; }
    pixel_t* row(int y) { return pixels_.data() + index(0, y); }
    const pixel_t* row(int y) const { return pixels_.data() + index(0, y); }
    pixel_t* data() { return pixels_.data(); }
    const pixel_t* data() const { return pixels_.data(); }

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Both gradient bytes of every pixel, whatever its state. Raises the cancel when the cancel
    // byte is set on the way.
    void setGradients();

    // True when a pixel in the given state lies in the square of side 2 * radius + 1 around (x, y).
    bool containsMasked(int x, int y, int radius, uint8_t state) const;

    // How a block holding hole pixels comes out of a downsampling.
    enum class HoleRule {
        averageClear, // a hole only when the block has no clear pixel
        keepHoles,    // a hole whenever the block holds a hole pixel, so that thin holes survive
    };

    // A width x height image averaged from the clear pixels of blocks of half-width s (in result
    // pixels); an empty pointer when no result pixel is clear. ImageT is MaskedImage or
    // MaskedImageExt. Rows are spread over TBB workers, which leave their rows once the cancel
    // byte is set; the cancel is then raised here.
    template <class ImageT>
    Loki::SmartPtr<ImageT> downsample(int width, int height, float s,
                                      HoleRule rule = HoleRule::averageClear) const;

    // A width x height image by nearest neighbour; tests the cancel byte after every row.
    template <class ImageT> Loki::SmartPtr<ImageT> upscale(int width, int height) const;

    // One result row range of downsample; true when it produced a clear pixel.
    bool downsampleBand(MaskedImage& result, int firstRow, int endRow, float s,
                        HoleRule rule = HoleRule::averageClear) const;

private:
    std::size_t index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_;
    int height_;
    std::vector<pixel_t> pixels_;
};

static_assert(sizeof(MaskedImage::pixel_t) == 4 * sizeof(float),
              "a pixel record keeps the size of four floats");
