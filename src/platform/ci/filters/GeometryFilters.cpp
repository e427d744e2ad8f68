// Geometry filters: CIAffineTransform ("inputImage", "inputTransform"), CICrop ("inputImage",
// "inputRectangle" as a vector x, y, width, height) and CIPixellate ("inputImage",
// "inputCenter", "inputScale").
//
// Pixellate divides the plane into squares of side `scale` placed so that one corner is at the
// centre point, and paints each square with the input pixel under the square's middle. A scale
// of 1 (or less) with a whole-pixel centre maps every pixel onto itself, so it returns the input.
#include "platform/ci/filters/BuiltInFilters.h"

#include "platform/ci/detail/Node.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ci::filters {

namespace {

class AffineTransformFilter final : public Filter {
public:
    Image outputImage() const override
    {
        return imageValue("inputImage").transformed(transformValue("inputTransform", {}));
    }
};

class CropFilter final : public Filter {
public:
    Image outputImage() const override
    {
        const Vector everywhere = Vector::fromRect(Rect::infinite());
        return imageValue("inputImage")
            .croppedTo(vectorValue("inputRectangle", everywhere).toRect());
    }
};

class PixellateNode final : public detail::Node {
public:
    PixellateNode(detail::NodePtr input, double centreX, double centreY, double scale)
        : Node(Kind::Area, input->extent(), {input}), centreX_(centreX), centreY_(centreY),
          scale_(scale)
    {
    }

    PixelRect regionOfInterest(int, const PixelRect& region) const override
    {
        return {sampleColumn(region.x0, centreX_), sampleColumn(region.y0, centreY_),
                sampleColumn(region.x1 - 1, centreX_) + 1,
                sampleColumn(region.y1 - 1, centreY_) + 1};
    }

    void render(const PixelRect& region, detail::PixelBuffer& out,
                const std::vector<detail::PixelBuffer>& inputs) const override
    {
        const detail::PixelBuffer& in = inputs[0];
        for (int y = region.y0; y < region.y1; ++y) {
            const int sourceRow = sampleColumn(y, centreY_);
            float* o = out.mutablePixel(region.x0, y);
            for (int x = region.x0; x < region.x1; ++x, o += 4)
                std::memcpy(o, in.pixel(sampleColumn(x, centreX_), sourceRow), 4 * sizeof(float));
        }
    }

private:
    // The pixel index under the middle of the square holding pixel index i along an axis.
    int sampleColumn(int i, double centre) const
    {
        const double cell = std::floor((i + 0.5 - centre) / scale_);
        return int(std::floor(centre + (cell + 0.5) * scale_));
    }

    double centreX_;
    double centreY_;
    double scale_;
};

class PixellateFilter final : public Filter {
public:
    Image outputImage() const override
    {
        const Image input = imageValue("inputImage");
        if (input.isNull())
            return {};
        const Vector centre = vectorValue("inputCenter", Vector::point(150, 150));
        const double scale = std::max(1.0, numberValue("inputScale", 8.0));
        const bool wholeCentre =
            centre.x() == std::floor(centre.x()) && centre.y() == std::floor(centre.y());
        if (scale == 1.0 && wholeCentre)
            return input;
        return Image(std::make_shared<PixellateNode>(input.node(), centre.x(), centre.y(), scale));
    }
};

} // namespace

void registerGeometryFilters(const Registrar& add)
{
    add("CIAffineTransform", make<AffineTransformFilter>());
    add("CICrop", make<CropFilter>());
    add("CIPixellate", make<PixellateFilter>());
}

} // namespace ci::filters
