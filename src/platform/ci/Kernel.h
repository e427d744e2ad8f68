// Kernels: C++ functions registered by name that compute pixels a row span at a time, applied to
// images and parameters to make a new image of the graph. This is how the system adds its own
// pixel operations; wrap one in a Filter (Filter::registerFilterName) to obtain it by name.
//
// A kernel's function is called once per span of up to a tile's width of one row, never per
// pixel. It reads its image arguments at the same positions (and, with a reach, up to reach
// pixels around them) and writes `count` pixels to `out`. All pixels are the working space:
// premultiplied float RGBA, four floats per pixel, not clamped. Pixel (x, y) has its centre at
// (x + 0.5, y + 0.5) in y-up coordinates. `out` never overlaps an input.
//
//   ci::Kernel::registerKernel({"HalfAlpha", 1, 0, [](const ci::KernelSpan& s) {
//       for (int i = 0; i < s.count; ++i)
//           for (int c = 0; c < 4; ++c)
//               s.out[4 * i + c] = s.images[0].at(i)[c] * 0.5f;
//   }});
//   auto kernel = ci::Kernel::kernelWithName("HalfAlpha");
//   ci::Image half = kernel->apply(photo.extent(), {photo}, {});
//
// Registration is thread-safe; a name can be registered once. Functions must be thread-safe
// (they run on several tiles at once) and must depend on the span's pixels, position and
// parameters only, so that every tiling renders the same.
#pragma once

#include "platform/ci/Color.h"
#include "platform/ci/Image.h"
#include "platform/ci/Rect.h"
#include "platform/ci/Vector.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace ci {

// A parameter as a kernel sees it: a number (size 1), a vector (its components) or a colour
// (red, green, blue, alpha as given, not premultiplied), in single precision.
struct KernelParameter {
    std::array<float, 4> values{};
    int size = 0;

    KernelParameter() = default;
    KernelParameter(double number) : values{float(number), 0, 0, 0}, size(1) {}
    KernelParameter(const Vector& vector);
    KernelParameter(const Color& color)
        : values{color.red, color.green, color.blue, color.alpha}, size(4)
    {
    }

    float operator[](int index) const { return values[std::size_t(index)]; }
    float number() const { return values[0]; }
};

// One image argument around a span: at(i, dx, dy) is the pixel dx, dy away from the span's
// pixel i (dy > 0 is up). Offsets must stay within the kernel's reach.
struct KernelInput {
    const float* pixels = nullptr; // the span's first pixel
    std::ptrdiff_t rowStride = 0;  // floats from a row to the row above

    const float* at(int i, int dx = 0, int dy = 0) const
    {
        return pixels + std::ptrdiff_t(i + dx) * 4 + dy * rowStride;
    }
};

struct KernelSpan {
    int x = 0;     // column of the first pixel
    int y = 0;     // row of all pixels
    int count = 0; // pixels in the span
    float* out = nullptr;
    std::span<const KernelInput> images;
    std::span<const KernelParameter> parameters;
};

using KernelFunction = std::function<void(const KernelSpan&)>;

struct KernelDefinition {
    std::string name;
    int imageCount = 1; // image arguments, 0 for a generator
    int reach = 0;      // neighbourhood radius in pixels read around each pixel; 0 = per pixel
    KernelFunction function;
};

class Kernel {
public:
    // False (and nothing registered) for an empty name, a name already taken, no function, or a
    // negative image count or reach.
    static bool registerKernel(KernelDefinition definition);
    // Null for a name never registered.
    static std::shared_ptr<const Kernel> kernelWithName(const std::string& name);

    explicit Kernel(KernelDefinition definition) : definition_(std::move(definition)) {}

    const std::string& name() const { return definition_.name; }
    int imageCount() const { return definition_.imageCount; }
    int reach() const { return definition_.reach; }
    const KernelFunction& function() const { return definition_.function; }

    // The kernel over extent (transparent outside it). images holds imageCount images (a null
    // image reads as transparent); parameters are handed over in order. Per-pixel kernels (reach
    // 0) join the fused runs of the renderer.
    Image apply(const Rect& extent, const std::vector<Image>& images,
                std::vector<KernelParameter> parameters) const;

private:
    KernelDefinition definition_;
};

} // namespace ci
