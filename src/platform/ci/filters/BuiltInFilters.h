// The filter families built into the ci layer, each in its own file, each adding its filters
// through the registrar it is given (the registry calls this once, on first use).
#pragma once

#include "platform/ci/Filter.h"

#include <functional>
#include <memory>
#include <string>

namespace ci::filters {

using Registrar = std::function<void(const std::string& name, Filter::Constructor constructor)>;

// A constructor of filter class F.
template <class F> Filter::Constructor make()
{
    return [] { return std::unique_ptr<Filter>(new F()); };
}

void registerBuiltInFilters(const Registrar& add);

void registerGeometryFilters(const Registrar& add);    // CIAffineTransform, CICrop, CIPixellate
void registerGeneratorFilters(const Registrar& add);   // CIConstantColorGenerator
void registerCompositingFilters(const Registrar& add); // source-over, source-in, blend, darken
void registerColorFilters(const Registrar& add);       // invert, exposure, controls, hue, matrix
void registerBlurFilters(const Registrar& add);        // CIGaussianBlur
void registerDetailFilters(const Registrar& add);      // CINoiseReduction, CISharpenLuminance
void registerReductionFilters(const Registrar& add);   // CIAreaAverage

} // namespace ci::filters
