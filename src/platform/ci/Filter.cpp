// The filter registry (built-in families added on first use) and typed input access.
#include "platform/ci/Filter.h"

#include "platform/ci/filters/BuiltInFilters.h"

#include <mutex>

namespace ci {

namespace {

// Name-to-constructor map guarded by the mutex; add refuses empty names and null constructors, and
// emplace keeps the first constructor for a name.
struct FilterRegistry {
    std::mutex mutex;
    std::map<std::string, Filter::Constructor> constructors;

    bool add(const std::string& name, Filter::Constructor constructor)
    {
        if (name.empty() || !constructor)
            return false;
        const std::lock_guard lock(mutex);
        return constructors.emplace(name, std::move(constructor)).second;
    }
};

// The registry with the built-in filters in it.
FilterRegistry& registry()
{
    static FilterRegistry instance;
    static std::once_flag builtIns;
    // call_once registers the built-ins exactly once, even under concurrent first calls; they go
    // through add, so duplicate built-in names keep the first.
    std::call_once(builtIns, [] {
        filters::registerBuiltInFilters([](const std::string& name, Filter::Constructor make) {
            instance.add(name, std::move(make));
        });
    });
    return instance;
}

template <class T>
T typedValue(const std::map<std::string, Value>& inputs, const std::string& key, const T& fallback)
{
    const auto found = inputs.find(key);
    if (found == inputs.end())
        return fallback;
    // get_if gives null when another type is stored, such as a number under an image key, and the
    // fallback is returned.
    const T* value = std::get_if<T>(&found->second);
    return value ? *value : fallback;
}

} // namespace

bool Filter::registerFilterName(const std::string& name, Constructor constructor)
{
    return registry().add(name, std::move(constructor));
}

bool Filter::isRegistered(const std::string& name)
{
    FilterRegistry& r = registry();
    const std::lock_guard lock(r.mutex);
    return r.constructors.count(name) != 0;
}

std::vector<std::string> Filter::filterNames()
{
    FilterRegistry& r = registry();
    const std::lock_guard lock(r.mutex);
    std::vector<std::string> names;
    for (const auto& entry : r.constructors)
        names.push_back(entry.first);
    return names;
}

std::unique_ptr<Filter> Filter::filterWithName(const std::string& name)
{
    // The constructor is copied out under the lock and called after release, so a constructor that
    // uses the registry does not deadlock on the non-recursive mutex.
    Constructor make;
    {
        FilterRegistry& r = registry();
        const std::lock_guard lock(r.mutex);
        const auto found = r.constructors.find(name);
        if (found == r.constructors.end())
            return nullptr;
        make = found->second;
    }
    std::unique_ptr<Filter> filter = make();
    // A constructor may return null; only a real filter is given the name.
    if (filter)
        filter->name_ = name;
    return filter;
}

std::unique_ptr<Filter> Filter::filterWithName(const std::string& name,
                                               std::initializer_list<KeyValue> keysAndValues)
{
    std::unique_ptr<Filter> filter = filterWithName(name);
    if (filter)
        for (const auto& [key, value] : keysAndValues)
            filter->setValue(key, value);
    return filter;
}

void Filter::setValue(const std::string& key, Value value)
{
    if (std::holds_alternative<std::monostate>(value))
        inputs_.erase(key);
    else
        inputs_[key] = std::move(value);
}

Value Filter::valueForKey(const std::string& key) const
{
    // The output is built on each request from the current inputs, never stored among them.
    if (key == "outputImage")
        return outputImage();
    const auto found = inputs_.find(key);
    return found == inputs_.end() ? Value{} : found->second;
}

Image Filter::imageValue(const std::string& key) const
{
    // An unset input, or one of another type, gives a null Image.
    return typedValue<Image>(inputs_, key, Image());
}

double Filter::numberValue(const std::string& key, double fallback) const
{
    return typedValue<double>(inputs_, key, fallback);
}

Vector Filter::vectorValue(const std::string& key, const Vector& fallback) const
{
    return typedValue<Vector>(inputs_, key, fallback);
}

Color Filter::colorValue(const std::string& key, const Color& fallback) const
{
    return typedValue<Color>(inputs_, key, fallback);
}

QTransform Filter::transformValue(const std::string& key, const QTransform& fallback) const
{
    return typedValue<QTransform>(inputs_, key, fallback);
}

} // namespace ci
