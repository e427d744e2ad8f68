#pragma once
// Gaussian smoothing of one channel before the segmentation measures colour distances.
#include "engine/segment/image.h"

namespace segmentation {

// src convolved along rows and then along columns with a normalised Gaussian of sigma (raised to
// at least 0.01); positions past an edge read the edge pixel.
image<float> smooth(const image<float>& src, float sigma);

} // namespace segmentation
