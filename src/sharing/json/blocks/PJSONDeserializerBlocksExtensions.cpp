// PJSONDeserializerBlocksExtensions: the queued scan holds a copy of the deserializer, which shares
// its scanner, so the caller's deserializer may be gone by the time the scan runs.
#include "sharing/json/blocks/PJSONDeserializerBlocksExtensions.h"

#include "platform/foundation/Dispatch.h"

namespace PJSONDeserializerBlocksExtensions {

namespace {

using Scan = std::optional<json::Value> (PJSONDeserializer::*)(const QByteArray&, Error*);

// Empty bytes fail at once, inside this call, with noDataError, and nothing is queued. Otherwise
// the lambda holds its own copy of the deserializer; it is mutable because the scan is a non-const
// member called through the pointer.
void deserializeLater(const PJSONDeserializer& deserializer, const QByteArray& data, Scan scan,
                      Completion completion)
{
    if (data.isEmpty()) {
        completion(std::nullopt,
                   Error(PJSONDeserializer::errorDomain, PJSONDeserializer::noDataError));
        return;
    }
    Dispatch::main().async(
        [scanning = deserializer, data, scan, completion = std::move(completion)]() mutable {
            Error error;
            std::optional<json::Value> value = (scanning.*scan)(data, &error);
            // The scanner's error is kept only when no value came back, so a success never carries
            // a stale error.
            std::optional<Error> failure = value ? std::nullopt : std::optional<Error>(error);
            // A second post delivers the outcome on a later turn of the main queue, rather than
            // from inside the scanning task.
            Dispatch::main().async([value = std::move(value), failure = std::move(failure),
                                    completion]() { completion(value, failure); });
        });
}

} // namespace

void deserializeAsDictionary(const PJSONDeserializer& deserializer, const QByteArray& data,
                             Completion completion)
{
    deserializeLater(deserializer, data, &PJSONDeserializer::deserializeAsDictionary,
                     std::move(completion));
}

void deserializeAsArray(const PJSONDeserializer& deserializer, const QByteArray& data,
                        Completion completion)
{
    deserializeLater(deserializer, data, &PJSONDeserializer::deserializeAsArray,
                     std::move(completion));
}

} // namespace PJSONDeserializerBlocksExtensions
