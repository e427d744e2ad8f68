// The generic kernel filter: loading by name, registration and applying the kernel.
#include "canvas/filters/CICustomFilter.h"

#include "canvas/filters/KernelResources.h"

// The template is given this class, so a name obtained through the registry builds a
// CICustomFilter.
bool CICustomFilter::registerFilter(const std::string& kernelName)
{
    return registerFilterOfClass<CICustomFilter>(kernelName);
}

std::unique_ptr<CICustomFilter> CICustomFilter::filterWithName(const std::string& kernelName)
{
    return std::make_unique<CICustomFilter>(kernelName);
}

CICustomFilter::CICustomFilter(const std::string& kernelName)
    : filterKernel_(KernelResources::kernelNamed(kernelName)), filterName_(kernelName)
{
}

ci::Image CICustomFilter::outputOf(const std::string& kernelName, const ci::Image& image,
                                   std::initializer_list<double> parameters)
{
    // Built directly, not through the registry, so the kernel name need not have been registered.
    // The values must be set before outputImage reads them.
    CICustomFilter filter(kernelName);
    filter.setValue("inputImage", image);
    filter.setParameters(parameters);
    return filter.outputImage();
}

void CICustomFilter::setParameters(std::initializer_list<double> parameters)
{
    std::size_t index = 0;
    for (const double value : parameters) {
        // Numbers beyond the three keys are dropped: {0.2, 0.5, 0.7, 0.9} sets the three keys and
        // ignores 0.9.
        if (index == std::size(kParameterKeys))
            break;
        setValue(kParameterKeys[index++], value);
    }
}

std::map<std::string, CICustomFilter::ParameterAttributes> CICustomFilter::customAttributes()
{
    std::map<std::string, ParameterAttributes> attributes;
    for (const char* key : kParameterKeys)
        attributes.emplace(key, ParameterAttributes{});
    return attributes;
}

std::vector<ci::Image> CICustomFilter::kernelImages() const
{
    return {imageValue("inputImage")};
}

std::vector<ci::KernelParameter> CICustomFilter::kernelParameters() const
{
    std::vector<ci::KernelParameter> parameters;
    for (const char* key : kParameterKeys) {
        const auto found = inputs().find(key);
        // With inputParam1 and inputParam3 set but not inputParam2, only inputParam1 reaches the
        // kernel. A value of another type also ends the list.
        if (found == inputs().end() || !std::holds_alternative<double>(found->second))
            break;
        parameters.emplace_back(std::get<double>(found->second));
    }
    return parameters;
}

ci::Image CICustomFilter::outputImage() const
{
    const std::vector<ci::Image> images = kernelImages();
    // No kernel, no images or a null first image each give an empty image.
    if (!filterKernel_ || images.empty() || images.front().isNull())
        return {};
    const ci::Rect extent = images.front().extent();
    return filterKernel_->apply(extent, images, kernelParameters()).croppedTo(extent);
}
