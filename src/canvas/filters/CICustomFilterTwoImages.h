// The generic filter of our kernels that read two images: "inputImage" and "inputImageSecond",
// handed to the kernel in that order before the parameters. The output covers the first image's
// extent; where the second image has no pixels the kernel reads it as transparent.
#pragma once

#include "canvas/filters/CICustomFilter.h"

class CICustomFilterTwoImages : public CICustomFilter {
public:
    static bool registerFilter(const std::string& kernelName);
    static std::unique_ptr<CICustomFilterTwoImages> filterWithName(const std::string& kernelName);

    explicit CICustomFilterTwoImages(const std::string& kernelName);

    // The output of a new filter on the named kernel with "inputImage", "inputImageSecond" and
    // the parameters in order.
    static ci::Image outputOf(const std::string& kernelName, const ci::Image& image,
                              const ci::Image& second,
                              std::initializer_list<double> parameters = {});

protected:
    std::vector<ci::Image> kernelImages() const override;
};
