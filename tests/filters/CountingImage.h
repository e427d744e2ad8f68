// An image that counts how many of its pixels renders compute: the input of the reuse tests.
#pragma once

#include "platform/ci/Kernel.h"

#include <atomic>
#include <cstring>

namespace filtertest {

// Pixels computed through countedCopyOf since the process started.
inline std::atomic<long>& countedPixels()
{
    static std::atomic<long> count{0};
    return count;
}

// The image's pixels, unchanged, each one counted when computed.
inline ci::Image countedCopyOf(const ci::Image& image)
{
    static const bool registered =
        ci::Kernel::registerKernel({"FilterTestCountingCopy", 1, 0, [](const ci::KernelSpan& span) {
                                        countedPixels() += span.count;
                                        std::memcpy(span.out, span.images[0].at(0),
                                                    std::size_t(span.count) * 4 * sizeof(float));
                                    }});
    (void)registered;
    return ci::Kernel::kernelWithName("FilterTestCountingCopy")->apply(image.extent(), {image}, {});
}

} // namespace filtertest
