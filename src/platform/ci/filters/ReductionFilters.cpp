// CIAreaAverage ("inputImage", "inputExtent" as a vector x, y, width, height; the image's extent
// when unset): a one-pixel image at the rectangle's origin holding the mean of the premultiplied
// pixels of the whole pixels covering the rectangle.
//
// The mean is computed once per filter output, the first time any render needs it, by rendering
// the input in bands of rows (each band in parallel tiles) and summing in double precision band
// after band, so the result never depends on threads or tiles.
#include "platform/ci/filters/BuiltInFilters.h"

#include "platform/ci/Context.h"
#include "platform/ci/detail/Node.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace ci::filters {

namespace {

// Rows rendered at a time while averaging.
constexpr int kBandRows = 64;

class AreaAverageNode final : public detail::Node {
public:
    AreaAverageNode(Image input, const PixelRect& area)
        : Node(Kind::Source, Rect(area.x0, area.y0, 1, 1), {}), input_(std::move(input)),
          area_(area)
    {
    }

    void readRow(int, int, int count, float* out) const override
    {
        std::call_once(computed_, [this] { mean_ = mean(); });
        for (int i = 0; i < count; ++i)
            for (int c = 0; c < 4; ++c)
                out[4 * i + c] = mean_[std::size_t(c)];
    }

private:
    std::array<float, 4> mean() const
    {
        std::array<double, 4> sums{};
        const Context context;
        std::vector<float> band(std::size_t(area_.width()) * 4 * kBandRows);
        for (int y = area_.y0; y < area_.y1; y += kBandRows) {
            const PixelRect rows(area_.x0, y, area_.x1, std::min(y + kBandRows, area_.y1));
            context.render(input_, band.data(), std::size_t(area_.width()) * 4 * sizeof(float),
                           rows, PixelFormat::RGBAf);
            const std::size_t floats = std::size_t(rows.area()) * 4;
            for (std::size_t i = 0; i < floats; ++i)
                sums[i % 4] += band[i];
        }
        const double count = double(area_.area());
        return {float(sums[0] / count), float(sums[1] / count), float(sums[2] / count),
                float(sums[3] / count)};
    }

    Image input_;
    PixelRect area_;
    mutable std::once_flag computed_;
    mutable std::array<float, 4> mean_{};
};

class AreaAverageFilter final : public Filter {
public:
    Image outputImage() const override
    {
        const Image input = imageValue("inputImage");
        if (input.isNull())
            return {};
        const Rect rect = vectorValue("inputExtent", Vector::fromRect(input.extent())).toRect();
        if (rect.isEmpty() || rect.isInfinite())
            return Image::empty();
        return Image(std::make_shared<AreaAverageNode>(input, PixelRect::covering(rect)));
    }
};

} // namespace

void registerReductionFilters(const Registrar& add)
{
    add("CIAreaAverage", make<AreaAverageFilter>());
}

} // namespace ci::filters
