// How a wide Gaussian blur is made cheap: the picture is box-averaged over f x f blocks (f a power
// of two), blurred small with what is left of the deviation, and scaled back up bilinearly. The
// box adds a variance of (f^2 - 1) / 12 and the bilinear upscale about f^2 / 6 (in full-size
// pixels), so the small blur takes sqrt(r^2 - (f^2 - 1) / 12 - f^2 / 6) / f and the whole stays
// close to a Gaussian of deviation r. Cost stays near that of a blur of the least small radius on
// 1 / f^2 of the pixels. Radii below kShrinkFromRadius are blurred at full size.
#pragma once

namespace ci {

struct BlurShrinkPlan {
    // Radii below this are blurred at full size.
    static constexpr double kShrinkFromRadius = 6;
    // The most a picture is shrunk by, far beyond any picture's size.
    static constexpr int kMaximumFactor = 1 << 16;

    int factor = 1;         // the power of two the picture is shrunk by (1: not shrunk)
    double smallRadius = 0; // the deviation blurred on the shrunk copy, in its pixels

    // The largest shrink that leaves at least leastSmallRadius of deviation on the small copy.
    static BlurShrinkPlan forRadius(double radius, double leastSmallRadius);
};

} // namespace ci
