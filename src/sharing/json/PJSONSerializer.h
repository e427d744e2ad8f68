#pragma once
// Writes a json::Value as compact JSON bytes (UTF-8): null, true, false, numbers as their text,
// strings with the double quote, slash, backslash and control characters escaped, arrays and
// objects in their own order. A foreign value contributes its JSONDataRepresentation() bytes as
// they are; a foreign value without them, NaN and the infinities cannot be written. Errors are in
// errorDomain, code -1.
#include "platform/foundation/Error.h"
#include "sharing/json/Object.h"
#include "sharing/json/Value.h"

#include <QByteArray>

#include <optional>

class PJSONSerializer {
public:
    static inline const QString errorDomain = QStringLiteral("TODO_DOMAIN");
    static constexpr int cannotSerializeError = -1;

    virtual ~PJSONSerializer() = default;
    static PJSONSerializer serializer() { return PJSONSerializer(); }

    // Any value; the kinds below are written by the matching function.
    virtual std::optional<QByteArray> serializeObject(const json::Value& object,
                                                      Error* error = nullptr);
    std::optional<QByteArray> serializeNull(Error* error = nullptr);
    std::optional<QByteArray> serializeNumber(const json::Number& number, Error* error = nullptr);
    std::optional<QByteArray> serializeString(const QString& string, Error* error = nullptr);
    std::optional<QByteArray> serializeArray(const json::Array& array, Error* error = nullptr);
    std::optional<QByteArray> serializeDictionary(const json::Object& dictionary,
                                                  Error* error = nullptr);

private:
    // A failed part: the error names it, and the whole fails.
    static std::optional<QByteArray> failPart(const json::Value& part, Error* error);
    static std::optional<QByteArray> failKind(const QString& typeName, Error* error);
    bool enterLevel();

    // How deep the containers being written nest, kept below json::nestingCeiling.
    unsigned depth_ = 0;
};
