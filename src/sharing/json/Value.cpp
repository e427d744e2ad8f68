// Value: construction of the shared kinds, access by kind, equality, and a destruction that never
// recurses deeper than nestingCeiling. Levels beyond it are set aside and destroyed in a loop by
// the outermost destruction of the thread, each again with at most the ceiling's depth.
#include "sharing/json/Value.h"

#include "sharing/json/Foreign.h"
#include "sharing/json/Object.h"

namespace json {

namespace {

// How many container destructions the current thread is inside.
thread_local unsigned releaseDepth = 0;

// Shared empty containers let toArray and toObject return a reference even for a value of another
// kind.
const Array& emptyArray()
{
    static const Array empty;
    return empty;
}

const Object& emptyObject()
{
    static const Object empty;
    return empty;
}

} // namespace

// The container is moved into a block held through a shared pointer to const, so copies of the
// Value share it and it is read-only through any of them.
Value::Value(json::Array array) : storage_(std::make_shared<const json::Array>(std::move(array)))
{
}

Value::Value(json::Object object)
    : storage_(std::make_shared<const json::Object>(std::move(object)))
{
}

Value::Value(json::Foreign foreign)
    : storage_(std::make_shared<const json::Foreign>(std::move(foreign)))
{
}

// The source is set to null explicitly. A moved-from variant would still hold an empty container
// pointer and would report itself as an array or object.
Value::Value(Value&& other) noexcept : storage_(std::move(other.storage_))
{
    other.storage_ = std::monostate();
}

// Copying first keeps the source alive even when it is this value itself, or lies inside the
// container this value is about to release.
Value& Value::operator=(const Value& other)
{
    Value copy(other);
    return *this = std::move(copy);
}

Value& Value::operator=(Value&& other) noexcept
{
    // Taken out first: other may live inside what this value is about to let go.
    Storage incoming = std::move(other.storage_);
    other.storage_ = std::monostate();
    release();
    storage_ = std::move(incoming);
    return *this;
}

void Value::release() noexcept
{
    if (!isContainer())
        return;
    static thread_local std::vector<Storage> setAside;
    // Past the ceiling the container is not destroyed here. It is parked on the thread's list,
    // which cuts the recursion.
    if (releaseDepth >= nestingCeiling) {
        setAside.push_back(std::move(storage_));
        storage_ = std::monostate();
        return;
    }
    ++releaseDepth;
    // Dropping the last reference destroys the container and its elements here, and their own
    // releases nest one level deeper.
    storage_ = std::monostate();
    --releaseDepth;
    // Only the outermost release drains the list. Each parked container is destroyed as a new
    // first level, so a chain 3000 deep goes in pieces of about 1024 levels each.
    if (releaseDepth > 0)
        return;
    while (!setAside.empty()) {
        Storage deeper = std::move(setAside.back());
        setAside.pop_back();
        ++releaseDepth;
        deeper = std::monostate();
        --releaseDepth;
    }
}

bool Value::toBool(bool fallback) const
{
    const bool* boolean = std::get_if<bool>(&storage_);
    return boolean ? *boolean : fallback;
}

double Value::toDouble(double fallback) const
{
    const json::Number* value = number();
    return value ? value->toDouble() : fallback;
}

QString Value::toString() const
{
    const QString* string = std::get_if<QString>(&storage_);
    return string ? *string : QString();
}

const json::Array& Value::toArray() const
{
    const auto* array = std::get_if<std::shared_ptr<const json::Array>>(&storage_);
    return array && *array ? **array : emptyArray();
}

const json::Object& Value::toObject() const
{
    const auto* object = std::get_if<std::shared_ptr<const json::Object>>(&storage_);
    return object && *object ? **object : emptyObject();
}

const json::Foreign* Value::foreign() const
{
    const auto* foreign = std::get_if<std::shared_ptr<const json::Foreign>>(&storage_);
    return foreign ? foreign->get() : nullptr;
}

Value Value::operator[](const QString& key) const
{
    return toObject().value(key);
}

// Negative or past-the-end indexes give null instead of failing. Indexing a non-array also gives
// null, because its toArray is empty.
Value Value::operator[](qsizetype index) const
{
    const json::Array& array = toArray();
    if (index < 0 || index >= static_cast<qsizetype>(array.size()))
        return Value();
    return array[static_cast<std::size_t>(index)];
}

QString Value::typeName() const
{
    switch (type()) {
    case Type::Null:
        return QStringLiteral("null");
    case Type::Bool:
        return QStringLiteral("boolean");
    case Type::Number:
        return QStringLiteral("number");
    case Type::String:
        return QStringLiteral("string");
    case Type::Array:
        return QStringLiteral("array");
    case Type::Object:
        return QStringLiteral("object");
    case Type::Foreign:
        return foreign()->typeName();
    }
    return {};
}

// The kinds must match first. Arrays and objects compare their contents, and foreign values
// compare by identity of the shared block. The rest, null included, use the variant's own
// equality.
bool Value::operator==(const Value& other) const
{
    if (type() != other.type())
        return false;
    switch (type()) {
    case Type::Array:
        return toArray() == other.toArray();
    case Type::Object:
        return toObject() == other.toObject();
    case Type::Foreign:
        return foreign() == other.foreign();
    default:
        return storage_ == other.storage_;
    }
}

} // namespace json
