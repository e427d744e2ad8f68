// White-point matrices from the black-body table, applied as colour matrices and clamped.
#include "canvas/filters/CIFilterColorTemperature.h"

#include "canvas/filters/BlackBodyTable.h"
#include "canvas/filters/CICustomFilter.h"
#include "canvas/filters/FilterClassRegistration.h"
#include "canvas/filters/FilterResultCache.h"

namespace {

// Into and out of the space in which the white point is scaled (rows give the output red,
// green and blue as weights of the input red, green, blue and alpha).
constexpr CIFilterColorTemperature::ColorMatrix kIntoConeSpace{
    {0.4887, 0.1762, 0, 0}, {0.3107, 0.8130, 0.0102, 0}, {0.2006, 0.0108, 0.9898, 0}};
constexpr CIFilterColorTemperature::ColorMatrix kOutOfConeSpace{
    {2.3707, -0.5139, 0.0053, 0}, {-0.9001, 1.4253, -0.0147, 0}, {-0.47065, 0.0886, 1.0094, 0}};

ci::Vector vectorOf(const CIFilterColorTemperature::Vector4& v)
{
    return {v[0], v[1], v[2], v[3]};
}

} // namespace

bool CIFilterColorTemperature::registerFilter()
{
    return registerFilterClass<CIFilterColorTemperature>(kRegisteredName);
}

std::unique_ptr<CIFilterColorTemperature>
CIFilterColorTemperature::filterWithName(const std::string&)
{
    return std::make_unique<CIFilterColorTemperature>();
}

void CIFilterColorTemperature::getBlackBodyColorR(float& red, float& green, float& blue,
                                                  float temperature)
{
    const BlackBodyTable::Row& row = BlackBodyTable::rowForTemperature(temperature);
    red = row.red;
    green = row.green;
    blue = row.blue;
}

float CIFilterColorTemperature::tintDivisor(float tint)
{
    const float h = tint * 0.5f;
    const float c = h <= 0.5f ? 2.5f - 3.0f * h : 1.0f - 1.6f * (h - 0.5f);
    // Written so that NaN also ends at the minimum.
    return c > kMinimumTintDivisor ? c : kMinimumTintDivisor;
}

std::array<CIFilterColorTemperature::ColorMatrix, 3>
CIFilterColorTemperature::matrices(float neutral, float targetNeutral, float tint)
{
    float rt, gt, bt, rs, gs, bs;
    getBlackBodyColorR(rt, gt, bt, targetNeutral);
    gt = gt / tintDivisor(tint);
    getBlackBodyColorR(rs, gs, bs, neutral);
    // Table rows are never 0 (the least value is 0.01), so these divisions are safe.
    const ColorMatrix gains{{rs / rt, 0, 0, 0}, {0, gs / gt, 0, 0}, {0, 0, bs / bt, 0}};
    return {kIntoConeSpace, gains, kOutOfConeSpace};
}

ci::Image CIFilterColorTemperature::colourTransformed(const ci::Image& input,
                                                      const std::array<ColorMatrix, 3>& matrices)
{
    ci::Image image = input;
    for (const ColorMatrix& m : matrices) {
        const auto filter = ci::Filter::filterWithName(
            "CIColorMatrix", {{"inputImage", image},
                              {"inputRVector", vectorOf(m.red)},
                              {"inputGVector", vectorOf(m.green)},
                              {"inputBVector", vectorOf(m.blue)},
                              {"inputAVector", ci::Vector{0, 0, 0, 1}},
                              {"inputBiasVector", ci::Vector{0, 0, 0, 0}}});
        if (!filter)
            return {};
        image = filter->outputImage();
    }
    return CICustomFilter::outputOf("CropColorValues", image);
}

ci::Image CIFilterColorTemperature::outputImage() const
{
    const ci::Image input = imageValue("inputImage");
    if (input.isNull())
        return {};
    const float neutral = float(numberValue("inputNeutral", 6500.0));
    const float target = float(numberValue("inputTargetNeutral", 6500.0));
    const float tint = float(numberValue("tintValue", 1.0));
    // Cheap to compute, but handed out again unchanged so that the filters after it see the same
    // input and can reuse their own results.
    return FilterResultCache::remembered(
        {kRegisteredName, input, {neutral, target, tint}, input.extent()},
        [&] { return colourTransformed(input, matrices(neutral, target, tint)); });
}
