// ContainerScratch: moves a stack's tail into a new container, then drops the tail.
#include "sharing/json/ContainerScratch.h"

#include <algorithm>
#include <iterator>

namespace json {

Array ContainerScratch::closeArray(std::size_t start)
{
    // start comes from openArray, and containers nested inside were closed earlier, so everything
    // from start on belongs to this array.
    const auto first = elements_.begin() + static_cast<std::ptrdiff_t>(start);
    // The elements are moved, not copied, into an array built to exactly their count; erase then
    // drops the moved-from entries.
    Array array(std::make_move_iterator(first), std::make_move_iterator(elements_.end()));
    elements_.erase(first, elements_.end());
    return array;
}

void ContainerScratch::removeMember(std::size_t start, const QString& key)
{
    const auto first = members_.begin() + static_cast<std::ptrdiff_t>(start);
    // Only members from start on are searched, so the same key in an enclosing object is kept.
    members_.erase(std::remove_if(first, members_.end(),
                                  [&key](const Object::Member& m) { return m.first == key; }),
                   members_.end());
}

Object ContainerScratch::closeObject(std::size_t start)
{
    const auto first = members_.begin() + static_cast<std::ptrdiff_t>(start);
    Object object;
    // Reserving the member count up front lets the inserts run without regrowth.
    object.reserve(static_cast<qsizetype>(members_.end() - first));
    for (auto member = first; member != members_.end(); ++member)
        object.insert(std::move(member->first), std::move(member->second));
    members_.erase(first, members_.end());
    return object;
}

void ContainerScratch::release()
{
    elements_ = {};
    members_ = {};
}

} // namespace json
