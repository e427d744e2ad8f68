// The two-image kernel filter.
#include "canvas/filters/CICustomFilterTwoImages.h"

// Passing this class makes the registry build two-image filters for the name, so the kernel is
// handed both images.
bool CICustomFilterTwoImages::registerFilter(const std::string& kernelName)
{
    return registerFilterOfClass<CICustomFilterTwoImages>(kernelName);
}

std::unique_ptr<CICustomFilterTwoImages>
CICustomFilterTwoImages::filterWithName(const std::string& kernelName)
{
    return std::make_unique<CICustomFilterTwoImages>(kernelName);
}

CICustomFilterTwoImages::CICustomFilterTwoImages(const std::string& kernelName)
    : CICustomFilter(kernelName)
{
}

ci::Image CICustomFilterTwoImages::outputOf(const std::string& kernelName, const ci::Image& image,
                                            const ci::Image& second,
                                            std::initializer_list<double> parameters)
{
    CICustomFilterTwoImages filter(kernelName);
    filter.setValue("inputImage", image);
    // Set under the key that kernelImages reads as the second image; setParameters then adds the
    // numbers.
    filter.setValue("inputImageSecond", second);
    filter.setParameters(parameters);
    return filter.outputImage();
}

std::vector<ci::Image> CICustomFilterTwoImages::kernelImages() const
{
    // Order matters: the base outputImage takes the extent from the first entry and hands both
    // images to the kernel in this order.
    return {imageValue("inputImage"), imageValue("inputImageSecond")};
}
