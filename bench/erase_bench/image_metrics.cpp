// image_metrics RESULT MASK REFERENCE: prints psnr=P ssim=Q of a result against the original photo
// over the bounding box of the mask's holes, as erase_bench does for our own results.
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "ImageMetrics.h"
#include "RgbImage.h"

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: image_metrics RESULT MASK REFERENCE\n");
        return 2;
    }
    try {
        const RgbImage result = readRgbImage(argv[1]);
        const RgbImage mask = readRgbImage(argv[2]);
        const RgbImage reference = readRgbImage(argv[3]);
        if (result.width != reference.width || result.height != reference.height ||
            mask.width != reference.width || mask.height != reference.height)
            throw std::runtime_error("the three images differ in size");
        const PixelBox box = holeBox(mask);
        if (box.empty())
            throw std::runtime_error("the mask has no hole");
        std::printf("psnr=%.3f ssim=%.4f\n", psnr(result, reference, box),
                    ssim(result, reference, box));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "image_metrics: %s\n", e.what());
        return 2;
    }
}
