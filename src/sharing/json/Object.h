#pragma once
// A JSON object: string keys with values, kept in the order they were first stored. Storing under
// a key already present replaces its value in place. Small objects, nearly all of a reply's, are
// searched directly; larger ones get a hash index so that hostile replies with many keys stay
// linear.
#include "sharing/json/Value.h"

#include <QHash>
#include <QStringList>

#include <initializer_list>
#include <utility>
#include <vector>

namespace json {

class Object {
public:
    using Member = std::pair<QString, Value>;

    Object() = default;
    Object(std::initializer_list<Member> members);

    void insert(QString key, Value value);
    void remove(const QString& key);
    // Room for this many members without growing.
    void reserve(qsizetype size) { members_.reserve(static_cast<std::size_t>(size)); }

    // The value under key, or nothing (null for value()) when the key is absent.
    const Value* find(const QString& key) const;
    Value value(const QString& key) const;
    bool contains(const QString& key) const { return find(key) != nullptr; }

    qsizetype size() const { return static_cast<qsizetype>(members_.size()); }
    bool isEmpty() const { return members_.empty(); }
    QStringList keys() const;
    std::vector<Member>::const_iterator begin() const { return members_.begin(); }
    std::vector<Member>::const_iterator end() const { return members_.end(); }

    // The same keys with equal values, in any order.
    bool operator==(const Object& other) const;

private:
    // Up to this many members a search beats keeping an index.
    static constexpr std::size_t indexThreshold = 8;

    qsizetype indexOf(const QString& key) const;
    void rebuildIndex();

    std::vector<Member> members_;
    QHash<QString, qsizetype> index_;
};

} // namespace json
