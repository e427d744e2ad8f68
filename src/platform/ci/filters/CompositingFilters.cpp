// Compositing filters on premultiplied pixels (s = "inputImage", d = "inputBackgroundImage",
// a subscript a for alpha):
//   CISourceOverCompositing   s + d (1 - sa)                          extent: union
//   CISourceInCompositing     s da                                    extent: intersection
//   CIBlendWithMask           s m + d (1 - m), m = the mask's green   extent: d and (s within mask)
//   CIDarkenBlendMode         min(s da, d sa) + s (1 - da) + d (1 - sa) for colour,
//                             sa + da - sa da for alpha (the separable darken blend)
// A missing image or background gives no output, except for CIBlendWithMask, whose background
// may be left out (transparent) but which needs "inputMaskImage".
#include "platform/ci/filters/BuiltInFilters.h"

#include "platform/ci/detail/PerPixelNode.h"

#include <algorithm>

namespace ci::filters {

namespace {

using detail::PerPixelNode;

// Rows: pixels = background (in place), others[0] = source.
void sourceOver(float* d, const float* const* others, int count)
{
    const float* s = others[0];
    for (int i = 0; i < 4 * count; i += 4) {
        const float keep = 1.0f - s[i + 3];
        for (int c = 0; c < 4; ++c)
            d[i + c] = s[i + c] + d[i + c] * keep;
    }
}

// Rows: pixels = background (in place), others[0] = source.
void sourceIn(float* d, const float* const* others, int count)
{
    const float* s = others[0];
    for (int i = 0; i < 4 * count; i += 4) {
        const float da = d[i + 3];
        for (int c = 0; c < 4; ++c)
            d[i + c] = s[i + c] * da;
    }
}

// Rows: pixels = background (in place), others[0] = image, others[1] = mask.
void blendWithMask(float* d, const float* const* others, int count)
{
    const float* s = others[0];
    const float* mask = others[1];
    for (int i = 0; i < 4 * count; i += 4) {
        const float m = mask[i + 1];
        for (int c = 0; c < 4; ++c)
            d[i + c] = s[i + c] * m + d[i + c] * (1.0f - m);
    }
}

// Rows: pixels = background (in place), others[0] = source.
void darken(float* d, const float* const* others, int count)
{
    const float* s = others[0];
    for (int i = 0; i < 4 * count; i += 4) {
        const float sa = s[i + 3];
        const float da = d[i + 3];
        for (int c = 0; c < 3; ++c)
            d[i + c] = std::min(s[i + c] * da, d[i + c] * sa) + s[i + c] * (1.0f - da) +
                       d[i + c] * (1.0f - sa);
        d[i + 3] = sa + da - sa * da;
    }
}

enum class ExtentRule { Union, Intersection };

// A two-image operation of the source and the background, worked in place on the background row.
template <void (*Operation)(float*, const float* const*, int), ExtentRule rule>
class TwoImageFilter final : public Filter {
public:
    Image outputImage() const override
    {
        const Image source = imageValue("inputImage");
        const Image background = imageValue("inputBackgroundImage");
        if (source.isNull() || background.isNull())
            return {};
        const Rect extent = rule == ExtentRule::Union
                                ? source.extent().united(background.extent())
                                : source.extent().intersected(background.extent());
        return Image(std::make_shared<PerPixelNode>(
            extent, std::vector<detail::NodePtr>{background.node(), source.node()}, Operation));
    }
};

class BlendWithMaskFilter final : public Filter {
public:
    Image outputImage() const override
    {
        const Image source = imageValue("inputImage");
        const Image mask = imageValue("inputMaskImage");
        Image background = imageValue("inputBackgroundImage");
        if (source.isNull() || mask.isNull())
            return {};
        if (background.isNull())
            background = Image::empty();
        const Rect extent = background.extent().united(source.extent().intersected(mask.extent()));
        return Image(std::make_shared<PerPixelNode>(
            extent, std::vector<detail::NodePtr>{background.node(), source.node(), mask.node()},
            blendWithMask));
    }
};

} // namespace

void registerCompositingFilters(const Registrar& add)
{
    add("CISourceOverCompositing", make<TwoImageFilter<sourceOver, ExtentRule::Union>>());
    add("CISourceInCompositing", make<TwoImageFilter<sourceIn, ExtentRule::Intersection>>());
    add("CIBlendWithMask", make<BlendWithMaskFilter>());
    add("CIDarkenBlendMode", make<TwoImageFilter<darken, ExtentRule::Union>>());
}

} // namespace ci::filters
