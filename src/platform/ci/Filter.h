// Filters by name: an object with key-value inputs whose "outputImage" is a new image of the
// graph built from them (building is cheap; nothing renders until a Context does).
//
//   auto blur = ci::Filter::filterWithName("CIGaussianBlur");
//   blur->setValue("inputImage", photo);
//   blur->setValue("inputRadius", 10.0);
//   ci::Image soft = blur->outputImage();
//
// An unknown name gives no filter (null). A missing image input gives a null output image. A
// filter whose parameters leave the picture as it is (exposure 0, blur radius 0, ...) returns
// its input image itself. Numbers are doubles; vectors are ci::Vector (points, rectangles,
// colour-matrix rows); colours are ci::Color; "inputTransform" is a QTransform.
//
// The system adds filters with registerFilterName: a name and a constructor of a Filter subclass
// that builds its output from its inputs (often by applying a Kernel). Registration is
// thread-safe; built-in names ("CIGaussianBlur", ...) are always present.
#pragma once

#include "platform/ci/Image.h"
#include "platform/ci/Value.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ci {

class Filter {
public:
    using Constructor = std::function<std::unique_ptr<Filter>()>;
    using KeyValue = std::pair<std::string, Value>;

    // Null when no filter of that name is registered.
    static std::unique_ptr<Filter> filterWithName(const std::string& name);
    static std::unique_ptr<Filter> filterWithName(const std::string& name,
                                                  std::initializer_list<KeyValue> keysAndValues);
    // False (nothing changes) for an empty name, no constructor or a name already registered.
    static bool registerFilterName(const std::string& name, Constructor constructor);
    static bool isRegistered(const std::string& name);
    static std::vector<std::string> filterNames();

    virtual ~Filter() = default;

    const std::string& name() const { return name_; }

    // Sets (or with std::monostate, removes) an input.
    void setValue(const std::string& key, Value value);
    // An input, or the output image for "outputImage"; std::monostate when unset.
    Value valueForKey(const std::string& key) const;
    const std::map<std::string, Value>& inputs() const { return inputs_; }

    virtual Image outputImage() const = 0;

protected:
    Filter() = default;

    // Typed reads of inputs: the fallback when the input is unset or of another type.
    Image imageValue(const std::string& key) const;
    double numberValue(const std::string& key, double fallback) const;
    Vector vectorValue(const std::string& key, const Vector& fallback) const;
    Color colorValue(const std::string& key, const Color& fallback) const;
    QTransform transformValue(const std::string& key, const QTransform& fallback) const;

private:
    std::string name_;
    std::map<std::string, Value> inputs_;
};

} // namespace ci
