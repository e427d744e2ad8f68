// Context options with colour management off.
#include "platform/ci/CIContextAdditional.h"

namespace CIContextAdditional {

ci::ContextOptions turnOffColorSpaceConversionFromOptions(const ci::ContextOptions& options)
{
    ci::ContextOptions copy = options;
    // Only the working space changes; tile size, priority and output tag stay as in options, since
    // the copy starts from them.
    copy.workingColorSpace = ColorSpace();
    return copy;
}

ci::ContextOptions optionsWithDevicRGBColorSpaceFromOptions(const ci::ContextOptions& options)
{
    // Gives the same result as turning conversion off.
    return turnOffColorSpaceConversionFromOptions(options);
}

} // namespace CIContextAdditional
