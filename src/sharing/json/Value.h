#pragma once
// A JSON value as both readers produce it and the writers take it: null, true or false, a number
// (its exact text beside a double), a string, an array, an object, and for the writers a foreign
// value (something of another kind that may offer a JSON stand-in).
//
// Arrays, objects and foreign values are shared and immutable once inside a Value, so copies are
// cheap. Object keys are always strings, so "a key that is not a string" cannot arise here.
// Destroying a value nested deeper than nestingCeiling finishes the deeper levels in a loop
// rather than by recursion, so no value, however deep, exhausts the stack.
#include "sharing/json/Number.h"

#include <QString>

#include <cstddef>
#include <memory>
#include <variant>
#include <vector>

namespace json {

class Value;
class Object;
class Foreign;
using Array = std::vector<Value>;

// The deepest nesting any reader or writer follows, whatever its own limit says.
inline constexpr unsigned nestingCeiling = 1024;

class Value {
public:
    enum class Type { Null, Bool, Number, String, Array, Object, Foreign };

    Value() noexcept = default;
    Value(std::nullptr_t) noexcept {}
    Value(bool boolean) : storage_(boolean) {}
    Value(int number) : storage_(json::Number(static_cast<qint64>(number))) {}
    Value(qint64 number) : storage_(json::Number(number)) {}
    Value(double number) : storage_(json::Number(number)) {}
    Value(json::Number number) : storage_(std::move(number)) {}
    Value(QString string) : storage_(std::move(string)) {}
    Value(const char* utf8) : storage_(QString::fromUtf8(utf8)) {}
    Value(json::Array array);
    Value(json::Object object);
    Value(json::Foreign foreign);

    Value(const Value& other) = default;
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value()
    {
        if (isContainer())
            release();
    }

    Type type() const { return static_cast<Type>(storage_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isNumber() const { return type() == Type::Number; }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isObject() const { return type() == Type::Object; }
    bool isForeign() const { return type() == Type::Foreign; }
    // Arrays and objects: what the top level of a JSON text must be.
    bool isContainer() const { return isArray() || isObject(); }

    // The value as each kind; a value of another kind gives the fallback or an empty one.
    bool toBool(bool fallback = false) const;
    double toDouble(double fallback = 0) const;
    QString toString() const;
    const json::Number* number() const { return std::get_if<json::Number>(&storage_); }
    const json::Array& toArray() const;
    const json::Object& toObject() const;
    const json::Foreign* foreign() const;

    // A member of an object or an element of an array; null when there is none.
    Value operator[](const QString& key) const;
    Value operator[](qsizetype index) const;

    // A short name of the kind, or a foreign value's type name, for messages.
    QString typeName() const;

    // Numbers are equal when their texts are, objects when they hold the same keys with equal
    // values in any order, foreign values only when they are the same one.
    bool operator==(const Value& other) const;

private:
    using Storage =
        std::variant<std::monostate, bool, json::Number, QString,
                     std::shared_ptr<const json::Array>, std::shared_ptr<const json::Object>,
                     std::shared_ptr<const json::Foreign>>;

    // Destroys the container this value holds, handing levels beyond the ceiling to a loop.
    void release() noexcept;

    Storage storage_;
};

} // namespace json
