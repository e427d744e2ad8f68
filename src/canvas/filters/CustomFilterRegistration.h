// The one call that makes our kernels and filters obtainable by name (ci::Filter::filterWithName),
// made when the first canvas is created. Before it, none of our names is known; after it, every
// one is, whichever thread asks. Calling it again does nothing.
//
// Kernel filters: "SetAlpha", "HighPassFilter", "CropColorValues", "MergeTwoMasks",
// "ComposeTwoMasks", "EraseFilter", "DodgeLighten", "SmartSelection", and the helpers of the tonal
// filters; composite filters: "RadialBrush" (also "CIFilterRadialBrush"),
// "CIFilterColorTemperature", "CIFilterShadows", "CIFilterHighlights", "CIFilterClarity".
// The kernels are also in the kernel registry (ci::Kernel::kernelWithName) under the same names.
#pragma once

void registerCustomFilters();
