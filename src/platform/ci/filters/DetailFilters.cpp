// Detail filters over the 3 x 3 neighbourhood of each pixel p (premultiplied; Y is Rec. 709 luma,
// B the binomial blur with weights (1 2 1) x (1 2 1) / 16):
//   CINoiseReduction    "inputNoiseLevel" n (0.02 when unset), "inputSharpness" k (0.4):
//                       smoothing that keeps edges: every neighbour q is weighted
//                       max(0, 1 - |Y(q) - Y(p)| / n) (p itself 1), s = weighted mean; then
//                       unsharp masking: colour = s + k (p - B(p)), alpha = s's alpha.
//                       With n = 0 and k = 0 the input is returned.
//   CISharpenLuminance  "inputSharpness" k (0.4): every colour component gains
//                       k (Y(p) - Y(B(p))), so only luminance detail is raised; k = 0 returns the
//                       input.
#include "platform/ci/filters/BuiltInFilters.h"

#include "platform/ci/Kernel.h"
#include "platform/ci/Rgba.h"

#include <algorithm>
#include <cmath>

namespace ci::filters {

namespace {

constexpr float kBinomial[3] = {1.0f, 2.0f, 1.0f};

inline float luma(const float* p)
{
    return ci::luma(p[0], p[1], p[2]);
}

// B(p) for pixel i of the span.
inline void binomialBlur(const KernelInput& in, int i, float* out)
{
    for (int c = 0; c < 4; ++c)
        out[c] = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const float w = kBinomial[dx + 1] * kBinomial[dy + 1] / 16.0f;
            const float* q = in.at(i, dx, dy);
            for (int c = 0; c < 4; ++c)
                out[c] += w * q[c];
        }
}

void reduceNoise(const KernelSpan& span)
{
    const float noise = span.parameters[0].number();
    const float sharpness = span.parameters[1].number();
    const KernelInput& in = span.images[0];
    for (int i = 0; i < span.count; ++i) {
        const float* p = in.at(i);
        const float centreLuma = luma(p);
        float sum[4] = {p[0], p[1], p[2], p[3]};
        float weights = 1.0f;
        for (int dy = -1; dy <= 1 && noise > 0; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0)
                    continue;
                const float* q = in.at(i, dx, dy);
                const float w = std::max(0.0f, 1.0f - std::abs(luma(q) - centreLuma) / noise);
                for (int c = 0; c < 4; ++c)
                    sum[c] += w * q[c];
                weights += w;
            }
        float blurred[4];
        binomialBlur(in, i, blurred);
        float* o = span.out + 4 * i;
        for (int c = 0; c < 3; ++c)
            o[c] = sum[c] / weights + sharpness * (p[c] - blurred[c]);
        o[3] = sum[3] / weights;
    }
}

void sharpenLuminance(const KernelSpan& span)
{
    const float sharpness = span.parameters[0].number();
    const KernelInput& in = span.images[0];
    for (int i = 0; i < span.count; ++i) {
        const float* p = in.at(i);
        float blurred[4];
        binomialBlur(in, i, blurred);
        const float gain = sharpness * (luma(p) - luma(blurred));
        float* o = span.out + 4 * i;
        for (int c = 0; c < 3; ++c)
            o[c] = p[c] + gain;
        o[3] = p[3];
    }
}

// These kernels are used directly, not registered, so their names stay free.
const Kernel& noiseReductionKernel()
{
    static const Kernel kernel({"CINoiseReduction", 1, 1, reduceNoise});
    return kernel;
}

const Kernel& sharpenLuminanceKernel()
{
    static const Kernel kernel({"CISharpenLuminance", 1, 1, sharpenLuminance});
    return kernel;
}

class NoiseReductionFilter final : public Filter {
public:
    Image outputImage() const override
    {
        const Image input = imageValue("inputImage");
        const double noise = numberValue("inputNoiseLevel", 0.02);
        const double sharpness = numberValue("inputSharpness", 0.4);
        if (input.isNull() || (noise <= 0 && sharpness == 0))
            return input;
        return noiseReductionKernel().apply(input.extent(), {input},
                                            {std::max(noise, 0.0), sharpness});
    }
};

class SharpenLuminanceFilter final : public Filter {
public:
    Image outputImage() const override
    {
        const Image input = imageValue("inputImage");
        const double sharpness = numberValue("inputSharpness", 0.4);
        if (input.isNull() || sharpness == 0)
            return input;
        return sharpenLuminanceKernel().apply(input.extent(), {input}, {sharpness});
    }
};

} // namespace

void registerDetailFilters(const Registrar& add)
{
    add("CINoiseReduction", make<NoiseReductionFilter>());
    add("CISharpenLuminance", make<SharpenLuminanceFilter>());
}

} // namespace ci::filters
