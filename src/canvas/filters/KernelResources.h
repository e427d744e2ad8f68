// Our kernels by name, in the role of the kernel source files the filters load by name: each name
// maps to a C++ function over spans of pixels (see Kernel.h), built from the per-pixel arithmetic
// of ColourKernels, MaskKernels, ToneKernels and RadialBrushKernel. A name that is not here has
// no kernel, and a filter asked to load it stays without one.
//
// Parameters a caller leaves out read as the neutral value of that kernel (given with each entry),
// so a filter with no parameters set still runs.
#pragma once

#include "platform/ci/Kernel.h"

#include <memory>
#include <string>
#include <vector>

namespace KernelResources {

// Null for a name we have no kernel for.
std::shared_ptr<const ci::Kernel> kernelNamed(const std::string& name);
bool hasKernel(const std::string& name);
std::vector<std::string> kernelNames();

} // namespace KernelResources
