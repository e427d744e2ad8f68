// The kernel registry and kernel application.
#include "platform/ci/Kernel.h"

#include "platform/ci/detail/KernelNode.h"

#include <map>
#include <mutex>

namespace ci {

namespace {

struct KernelRegistry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const Kernel>> kernels;
};

KernelRegistry& registry()
{
    // A function-local static is built once on first use, even when several threads call at once,
    // and is shared by all registrations and lookups.
    static KernelRegistry instance;
    return instance;
}

} // namespace

KernelParameter::KernelParameter(const Vector& vector) : size(vector.count())
{
    // Each component is narrowed to float, and size records how many components are meaningful.
    for (int i = 0; i < vector.count(); ++i)
        values[std::size_t(i)] = float(vector.at(i));
}

bool Kernel::registerKernel(KernelDefinition definition)
{
    if (definition.name.empty() || !definition.function || definition.imageCount < 0 ||
        definition.reach < 0)
        return false;
    KernelRegistry& r = registry();
    const std::lock_guard lock(r.mutex);
    // The name is copied before definition is moved into the Kernel. For a duplicate name, emplace
    // keeps the existing entry and returns false.
    const std::string name = definition.name;
    return r.kernels.emplace(name, std::make_shared<const Kernel>(std::move(definition))).second;
}

std::shared_ptr<const Kernel> Kernel::kernelWithName(const std::string& name)
{
    KernelRegistry& r = registry();
    const std::lock_guard lock(r.mutex);
    const auto found = r.kernels.find(name);
    return found == r.kernels.end() ? nullptr : found->second;
}

Image Kernel::apply(const Rect& extent, const std::vector<Image>& images,
                    std::vector<KernelParameter> parameters) const
{
    std::vector<detail::NodePtr> nodes;
    // Exactly imageCount inputs are built; images beyond that are ignored. Missing or null images
    // become the empty image: with imageCount 2, the images {photo} give {photo, empty}.
    for (int i = 0; i < imageCount(); ++i) {
        const bool given = std::size_t(i) < images.size() && !images[std::size_t(i)].isNull();
        nodes.push_back(given ? images[std::size_t(i)].node() : Image::empty().node());
    }
    return Image(std::make_shared<detail::KernelNode>(*this, extent, std::move(nodes),
                                                      std::move(parameters)));
}

} // namespace ci
