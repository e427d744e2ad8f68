#pragma once
// Where a reader collects the elements and members of the arrays and objects it has open: one stack
// for each, shared by all levels. A closed container moves its part of the stack into storage of
// exactly its size, so a reply costs one allocation per container rather than one per doubling.
#include "sharing/json/Object.h"

#include <vector>

namespace json {

class ContainerScratch {
public:
    // Where the container being opened starts on the stack; closing it takes everything after.
    std::size_t openArray() const { return elements_.size(); }
    void addElement(Value element) { elements_.push_back(std::move(element)); }
    Array closeArray(std::size_t start);

    std::size_t openObject() const { return members_.size(); }
    void addMember(QString key, Value value)
    {
        members_.emplace_back(std::move(key), std::move(value));
    }
    // Takes back the members stored under key so far in the object that starts at start.
    void removeMember(std::size_t start, const QString& key);
    // A repeated key keeps its first place and takes the later value.
    Object closeObject(std::size_t start);

    // Lets go of everything, memory included (after a read, or a failed one).
    void release();

private:
    std::vector<Value> elements_;
    std::vector<Object::Member> members_;
};

} // namespace json
