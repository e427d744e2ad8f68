// DictionaryJSONExtensions: PJSONDeserializer::deserialize on a new deserializer.
#include "sharing/json/DictionaryJSONExtensions.h"

namespace DictionaryJSONExtensions {

std::optional<json::Value> dictionaryWithJSONData(const QByteArray& data, Error* error)
{
    return PJSONDeserializer::deserializer().deserialize(data, error);
}

} // namespace DictionaryJSONExtensions
