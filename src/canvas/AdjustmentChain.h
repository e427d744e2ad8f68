#pragma once
// Which filters the global adjustments and the retouch values turn into, in order. Radius-like
// inputs are multiplied by radiusScale (1 / scaleFactorFromOriginal on the working picture, 1 at
// full size) so that both resolutions look alike.
#include "canvas/Adjustments.h"
#include "canvas/FilterStage.h"

namespace AdjustmentChain {

// The global chain; empty when nothing applies (the picture is then shown as it is).
FilterStages globalStages(const GlobalAdjustments& values, double radiusScale);
// The retouch chain; every stage is decided by its own value alone.
FilterStages retouchStages(const RetouchAdjustments& values, double radiusScale);

} // namespace AdjustmentChain
