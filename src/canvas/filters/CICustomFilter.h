// The generic filter of our own kernels: loads a kernel by name and applies it to "inputImage"
// and up to three numbers, "inputParam1" to "inputParam3". The numbers are handed over in order
// and the list ends at the first one not set, so a kernel that takes one parameter is given only
// "inputParam1". The output covers the input image's extent and nothing more.
//
//   CICustomFilter::registerFilter("SetAlpha");          // once; then by name:
//   auto opaque = ci::Filter::filterWithName("SetAlpha", {{"inputImage", picture},
//                                                         {"inputParam1", 1.0}});
//
// A filter whose kernel is missing (a name we have no kernel for) gives no output image, and
// registerFilter refuses such a name, so it is never obtained by name.
#pragma once

#include "canvas/filters/KernelResources.h"

#include "platform/ci/Filter.h"
#include "platform/ci/Kernel.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CICustomFilter : public ci::Filter {
public:
    // What a caller may read about each parameter (the values of every parameter are the same).
    struct ParameterAttributes {
        double minimum = 0;
        double maximum = 1;
        double sliderMinimum = 0;
        double sliderMaximum = 1;
        double defaultValue = 0.5;
        double identity = 0;
    };

    static constexpr const char* kParameterKeys[] = {"inputParam1", "inputParam2", "inputParam3"};

    // Registers the kernel's name as a filter of this class; false when we have no kernel of
    // that name. Registering a name again changes nothing and answers true.
    static bool registerFilter(const std::string& kernelName);
    // A new filter of this class on the named kernel (what the registry calls).
    static std::unique_ptr<CICustomFilter> filterWithName(const std::string& kernelName);

    explicit CICustomFilter(const std::string& kernelName);

    // The output of a new filter on the named kernel with "inputImage" and the parameters in
    // order: how the composite filters use their helper kernels.
    static ci::Image outputOf(const std::string& kernelName, const ci::Image& image,
                              std::initializer_list<double> parameters = {});

    const std::string& filterName() const { return filterName_; }
    // Null when the kernel could not be loaded.
    const std::shared_ptr<const ci::Kernel>& filterKernel() const { return filterKernel_; }

    static std::map<std::string, ParameterAttributes> customAttributes();

    ci::Image outputImage() const override;

protected:
    void setParameters(std::initializer_list<double> parameters);

    // The images the kernel reads, in order; the first sets the output's extent.
    virtual std::vector<ci::Image> kernelImages() const;

    template <class FilterClass> static bool registerFilterOfClass(const std::string& kernelName);

private:
    std::vector<ci::KernelParameter> kernelParameters() const;

    std::shared_ptr<const ci::Kernel> filterKernel_;
    std::string filterName_;
};

template <class FilterClass>
bool CICustomFilter::registerFilterOfClass(const std::string& kernelName)
{
    if (!KernelResources::hasKernel(kernelName))
        return false;
    ci::Filter::registerFilterName(kernelName, [kernelName] {
        return std::unique_ptr<ci::Filter>(FilterClass::filterWithName(kernelName));
    });
    return true;
}
