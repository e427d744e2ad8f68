// PSNR and windowed SSIM of two 8-bit RGB pictures over a box.
#include "ImageMetrics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// SSIM window side and stabilising constants for a dynamic range of 255.
constexpr int SSIM_WINDOW = 7;
// Stabilising constants (0.01·255)² ≈ 6.50 and (0.03·255)² ≈ 58.52 keep the ratio finite where the
// means or variances are near zero, as in flat dark areas.
constexpr double C1 = (0.01 * 255) * (0.01 * 255);
constexpr double C2 = (0.03 * 255) * (0.03 * 255);

// SSIM of one channel over one window.
double windowSsim(const RgbImage& a, const RgbImage& b, int x0, int y0, int side, int height,
                  int channel)
{
    // One pass collects the sums from which the means, variances and covariance follow.
    double sumA = 0, sumB = 0, sumAA = 0, sumBB = 0, sumAB = 0;
    for (int y = y0; y < y0 + height; ++y) {
        for (int x = x0; x < x0 + side; ++x) {
            const double va = a.pixel(x, y)[channel];
            const double vb = b.pixel(x, y)[channel];
            sumA += va;
            sumB += vb;
            sumAA += va * va;
            sumBB += vb * vb;
            sumAB += va * vb;
        }
    }
    const double n = static_cast<double>(side) * height;
    const double meanA = sumA / n, meanB = sumB / n;
    // Sample (co)variances, as the usual implementations compute them.
    const double scale = n > 1 ? n / (n - 1) : 1.0;
    // Variance is taken as E[x²] minus the squared mean and scaled by n/(n−1); a full 7 x 7 window
    // has n = 49 and a scale of 49/48.
    const double varA = (sumAA / n - meanA * meanA) * scale;
    const double varB = (sumBB / n - meanB * meanB) * scale;
    const double cov = (sumAB / n - meanA * meanB) * scale;
    return ((2 * meanA * meanB + C1) * (2 * cov + C2)) /
           ((meanA * meanA + meanB * meanB + C1) * (varA + varB + C2));
}

} // namespace

double psnr(const RgbImage& result, const RgbImage& reference, const PixelBox& box)
{
    double squaredError = 0;
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            for (int c = 0; c < 3; ++c) {
                const double d = double(result.pixel(x, y)[c]) - double(reference.pixel(x, y)[c]);
                squaredError += d * d;
            }
        }
    }
    const double count = 3.0 * (box.x1 - box.x0) * (box.y1 - box.y0);
    // Identical pixels, or a box with no pixels, give infinity here before the division by the
    // error.
    if (squaredError == 0)
        return std::numeric_limits<double>::infinity();
    // Example: a mean squared error of 65.025 gives 255²/65.025 = 1000, so 30 dB.
    return 10.0 * std::log10(255.0 * 255.0 / (squaredError / count));
}

double ssim(const RgbImage& result, const RgbImage& reference, const PixelBox& box)
{
    // A box narrower or shorter than 7 shrinks the window to the box's own size.
    const int side = std::min(SSIM_WINDOW, box.x1 - box.x0);
    const int height = std::min(SSIM_WINDOW, box.y1 - box.y0);
    double total = 0;
    long windows = 0;
    // Windows slide one pixel at a time, and each channel of each window counts once in the
    // average.
    for (int y = box.y0; y + height <= box.y1; ++y) {
        for (int x = box.x0; x + side <= box.x1; ++x) {
            for (int c = 0; c < 3; ++c)
                total += windowSsim(result, reference, x, y, side, height, c);
            windows += 3;
        }
    }
    return windows > 0 ? total / static_cast<double>(windows) : 1.0;
}
