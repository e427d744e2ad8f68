// Fuzz entry for the byte deserializer. The bytes are read in the default and the strict mode,
// with the null object and without, as any value, as an object and as an array, each failure
// building its error with the position keys. What strict mode reads the default mode reads the
// same, and what the serializer writes of a result reads back.
#include "FuzzRequire.h"

#include "sharing/json/PJSONDeserializer.h"
#include "sharing/json/PJSONSerializer.h"

#include <cstdint>

namespace {

PJSONDeserializer deserializerFor(bool strict, bool withNullObject)
{
    PJSONDeserializer deserializer;
    deserializer.scanner()->setStrictEscapeCodes(strict);
    if (!withNullObject)
        deserializer.setNullObject(std::nullopt);
    return deserializer;
}

std::optional<json::Value> readEachWay(const QByteArray& bytes, bool strict, bool withNullObject)
{
    PJSONDeserializer deserializer = deserializerFor(strict, withNullObject);
    Error error;
    deserializer.deserializeAsDictionary(bytes, &error);
    deserializer.deserializeAsArray(bytes, &error);
    const std::optional<json::Value> value = deserializer.deserialize(bytes, &error);
    const qsizetype location = error.userInfo().value(QStringLiteral("location")).toLongLong();
    fuzzRequire(location >= 0 && location <= deserializer.scanner()->data().size(),
                "errors point into the data");
    return value;
}

void requireSerializable(const json::Value& value)
{
    const std::optional<QByteArray> bytes = PJSONSerializer().serializeObject(value);
    if (bytes)
        fuzzRequire(PJSONDeserializer().deserialize(*bytes).has_value(),
                    "what the serializer writes reads back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const bool withNullObject : {true, false}) {
        const std::optional<json::Value> lenient = readEachWay(bytes, false, withNullObject);
        const std::optional<json::Value> strict = readEachWay(bytes, true, withNullObject);
        fuzzRequire(!strict || (lenient && *lenient == *strict), "strict reads are lenient reads");
        if (lenient)
            requireSerializable(*lenient);
    }
    return 0;
}
