// Object: insertion order in a vector, with a hash index from key to position once it grows.
#include "sharing/json/Object.h"

namespace json {

Object::Object(std::initializer_list<Member> members)
{
    // Going through insert means a repeated key keeps its first position but takes the last value
    // given.
    for (const Member& member : members)
        insert(member.first, member.second);
}

qsizetype Object::indexOf(const QString& key) const
{
    // An index exists only above indexThreshold members; smaller objects are searched in order.
    // Either way an absent key gives -1.
    if (!index_.isEmpty())
        return index_.value(key, -1);
    for (std::size_t at = 0; at < members_.size(); ++at) {
        if (members_[at].first == key)
            return static_cast<qsizetype>(at);
    }
    return -1;
}

void Object::rebuildIndex()
{
    index_.clear();
    // At 8 members or fewer the index stays empty. A remove that shrinks an object to 8 therefore
    // drops the index, and indexOf falls back to searching.
    if (members_.size() <= indexThreshold)
        return;
    index_.reserve(static_cast<qsizetype>(members_.size()));
    for (std::size_t at = 0; at < members_.size(); ++at)
        index_.insert(members_[at].first, static_cast<qsizetype>(at));
}

void Object::insert(QString key, Value value)
{
    const qsizetype at = indexOf(key);
    if (at >= 0) {
        members_[static_cast<std::size_t>(at)].second = std::move(value);
        return;
    }
    members_.emplace_back(std::move(key), std::move(value));
    // Once an index exists, each new key is added at its position, size() - 1. The ninth member
    // builds the index from scratch.
    if (!index_.isEmpty())
        index_.insert(members_.back().first, size() - 1);
    else if (members_.size() > indexThreshold)
        rebuildIndex();
}

void Object::remove(const QString& key)
{
    const qsizetype at = indexOf(key);
    if (at < 0)
        return;
    // Erasing shifts every later member down one place, so the index is rebuilt rather than
    // patched.
    members_.erase(members_.begin() + at);
    rebuildIndex();
}

const Value* Object::find(const QString& key) const
{
    const qsizetype at = indexOf(key);
    return at < 0 ? nullptr : &members_[static_cast<std::size_t>(at)].second;
}

Value Object::value(const QString& key) const
{
    const Value* found = find(key);
    return found ? *found : Value();
}

QStringList Object::keys() const
{
    QStringList keys;
    keys.reserve(size());
    for (const Member& member : members_)
        keys.append(member.first);
    return keys;
}

bool Object::operator==(const Object& other) const
{
    // Keys are unique, so equal sizes plus every key found with an equal value proves equality
    // regardless of order.
    if (size() != other.size())
        return false;
    for (const Member& member : members_) {
        const Value* theirs = other.find(member.first);
        if (!theirs || !(*theirs == member.second))
            return false;
    }
    return true;
}

} // namespace json
