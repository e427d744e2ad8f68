// Generator filters: CIConstantColorGenerator ("inputColor", opaque black when unset) gives the
// colour over the whole plane.
#include "platform/ci/filters/BuiltInFilters.h"

namespace ci::filters {

namespace {

class ConstantColorFilter final : public Filter {
public:
    Image outputImage() const override
    {
        return Image::constantColor(colorValue("inputColor", Color{0, 0, 0, 1}));
    }
};

} // namespace

void registerGeneratorFilters(const Registrar& add)
{
    add("CIConstantColorGenerator", make<ConstantColorFilter>());
}

} // namespace ci::filters
