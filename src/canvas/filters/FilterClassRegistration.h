// Registering one of our filter classes under a name: the registry then makes a new instance of
// the class (through its filterWithName, which ignores the name) whenever the name is asked for.
#pragma once

#include "platform/ci/Filter.h"

#include <memory>
#include <string>

// Always true: a name registered before keeps its filter, which is this class's already.
template <class FilterClass> bool registerFilterClass(const std::string& name)
{
    ci::Filter::registerFilterName(
        name, [name] { return std::unique_ptr<ci::Filter>(FilterClass::filterWithName(name)); });
    return true;
}
