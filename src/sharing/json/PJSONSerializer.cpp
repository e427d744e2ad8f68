// PJSONSerializer: each kind appends its bytes; containers ask serializeObject for their parts, so
// a derived serializer sees every part too.
#include "sharing/json/PJSONSerializer.h"

#include "sharing/json/Foreign.h"
#include "sharing/json/JsonStringEscaping.h"
#include "sharing/json/NumberText.h"

namespace {

// The fixed texts are built once, on first use, and handed out from then on.
const QByteArray& nullBytes()
{
    static const QByteArray bytes("null");
    return bytes;
}

const QByteArray& booleanBytes(bool value)
{
    static const QByteArray trueBytes("true");
    static const QByteArray falseBytes("false");
    return value ? trueBytes : falseBytes;
}

} // namespace

// Used when a kind has no JSON form; the message quotes the type name it is given, such as
// "number" for NaN or an infinity. The error is written only when the caller passed somewhere to
// put it.
std::optional<QByteArray> PJSONSerializer::failKind(const QString& typeName, Error* error)
{
    if (error) {
        *error = Error(errorDomain, cannotSerializeError,
                       {{Error::localizedDescriptionKey,
                         QStringLiteral("Cannot serialize data of type '%1'").arg(typeName)}});
    }
    return std::nullopt;
}

// Names the kind of the part that failed, not the deeper reason: for [[NaN]] the outer array
// reports "array", because the inner array's own error was dropped.
std::optional<QByteArray> PJSONSerializer::failPart(const json::Value& part, Error* error)
{
    if (error) {
        *error = Error(errorDomain, cannotSerializeError,
                       {{Error::localizedDescriptionKey,
                         QStringLiteral("Could not serialize object '%1'").arg(part.typeName())}});
    }
    return std::nullopt;
}

std::optional<QByteArray> PJSONSerializer::serializeObject(const json::Value& object, Error* error)
{
    switch (object.type()) {
    case json::Value::Type::Null:
        return serializeNull(error);
    case json::Value::Type::Bool:
        return booleanBytes(object.toBool());
    case json::Value::Type::Number:
        return serializeNumber(*object.number(), error);
    case json::Value::Type::String:
        return serializeString(object.toString(), error);
    case json::Value::Type::Array:
        return serializeArray(object.toArray(), error);
    case json::Value::Type::Object:
        return serializeDictionary(object.toObject(), error);
    case json::Value::Type::Foreign:
        // The foreign bytes are placed as they are, so the output is only as valid as what the
        // foreign value supplies.
        if (object.foreign()->answersJSONDataRepresentation())
            return object.foreign()->JSONDataRepresentation();
        return failKind(object.typeName(), error);
    }
    // Reached only when the type is none of the kinds listed above.
    return failKind(object.typeName(), error);
}

std::optional<QByteArray> PJSONSerializer::serializeNull(Error*)
{
    return nullBytes();
}

std::optional<QByteArray> PJSONSerializer::serializeNumber(const json::Number& number, Error* error)
{
    const std::optional<std::string> text = json::NumberText::jsonText(number);
    if (!text)
        return failKind(QStringLiteral("number"), error);
    return QByteArray(text->data(), static_cast<qsizetype>(text->size()));
}

std::optional<QByteArray> PJSONSerializer::serializeString(const QString& string, Error*)
{
    QString quoted;
    json::JsonStringEscaping::appendQuoted(string, quoted,
                                           json::JsonStringEscaping::Slash::Escaped);
    return quoted.toUtf8();
}

// Allows at most nestingCeiling open containers: the 1024th nested one enters, the 1025th is
// refused. Every caller that enters must leave again on each exit path, so the count is right for
// the next call on the same serializer.
bool PJSONSerializer::enterLevel()
{
    if (depth_ >= json::nestingCeiling)
        return false;
    ++depth_;
    return true;
}

std::optional<QByteArray> PJSONSerializer::serializeArray(const json::Array& array, Error* error)
{
    if (!enterLevel())
        return failPart(json::Value(array), error);
    QByteArray bytes("[");
    bool first = true;
    for (const json::Value& element : array) {
        // The part's own error is discarded (nullptr). On failure the depth is restored before
        // reporting, and nothing partial is returned.
        const std::optional<QByteArray> part = serializeObject(element, nullptr);
        if (!part) {
            --depth_;
            return failPart(element, error);
        }
        // Commas go only between parts, with no spaces: the elements 1 and "a" become [1,"a"].
        if (!first)
            bytes += ',';
        first = false;
        bytes += *part;
    }
    --depth_;
    return bytes + ']';
}

std::optional<QByteArray> PJSONSerializer::serializeDictionary(const json::Object& dictionary,
                                                               Error* error)
{
    if (!enterLevel())
        return failPart(json::Value(dictionary), error);
    QByteArray bytes("{");
    bool first = true;
    for (const json::Object::Member& member : dictionary) {
        const std::optional<QByteArray> part = serializeObject(member.second, nullptr);
        if (!part) {
            --depth_;
            return failPart(member.second, error);
        }
        if (!first)
            bytes += ',';
        first = false;
        // The key gets the same quoting and escaping as any string. serializeString always returns
        // bytes, so dereferencing its result here cannot meet an empty optional.
        bytes += *serializeString(member.first) + ':' + *part;
    }
    --depth_;
    return bytes + '}';
}
