#pragma once
// Reading a reply's bytes in one call, with a fresh deserializer.
#include "sharing/json/PJSONDeserializer.h"

namespace DictionaryJSONExtensions {

std::optional<json::Value> dictionaryWithJSONData(const QByteArray& data, Error* error = nullptr);

} // namespace DictionaryJSONExtensions
