// Every built-in family, in one call.
#include "platform/ci/filters/BuiltInFilters.h"

namespace ci::filters {

void registerBuiltInFilters(const Registrar& add)
{
    registerGeometryFilters(add);
    registerGeneratorFilters(add);
    registerCompositingFilters(add);
    registerColorFilters(add);
    registerBlurFilters(add);
    registerDetailFilters(add);
    registerReductionFilters(add);
}

} // namespace ci::filters
