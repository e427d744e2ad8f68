#pragma once
// Deserializing later, on the main thread, with the answer delivered to a completion. Missing or
// empty bytes call the completion at once with the deserializer's error. Otherwise the scan is
// queued on the main queue, with the deserializer's scanner, and its outcome is posted to the main
// queue in turn: the value and no error, or no value and the scanner's error.
#include "sharing/json/PJSONDeserializer.h"

#include <functional>

namespace PJSONDeserializerBlocksExtensions {

using Completion =
    std::function<void(std::optional<json::Value> value, std::optional<Error> error)>;

void deserializeAsDictionary(const PJSONDeserializer& deserializer, const QByteArray& data,
                             Completion completion);
void deserializeAsArray(const PJSONDeserializer& deserializer, const QByteArray& data,
                        Completion completion);

} // namespace PJSONDeserializerBlocksExtensions
