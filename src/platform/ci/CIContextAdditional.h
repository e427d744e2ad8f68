// Context options for the canvas's renders. Contexts here never convert colours, so both helpers
// give a copy of the options whose working space is device RGB (untagged): the pixels pass
// through as they are, which is what turning colour management off asks for.
#pragma once

#include "platform/ci/Context.h"

namespace CIContextAdditional {

ci::ContextOptions turnOffColorSpaceConversionFromOptions(const ci::ContextOptions& options);
ci::ContextOptions optionsWithDevicRGBColorSpaceFromOptions(const ci::ContextOptions& options);

} // namespace CIContextAdditional
