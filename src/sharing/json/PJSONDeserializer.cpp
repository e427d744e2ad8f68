// PJSONDeserializer: the empty-input check, then one scan of the kind asked for.
#include "sharing/json/PJSONDeserializer.h"

void PJSONDeserializer::setScanner(std::shared_ptr<PJSONScanner> scanner)
{
    scanner_ = scanner ? std::move(scanner) : std::make_shared<PJSONScanner>();
}

// Empty input fails before the scanner is touched, so the scanner keeps its previous data and
// position. Otherwise setData restarts the scan at the beginning.
bool PJSONDeserializer::takeData(const QByteArray& data, Error* error)
{
    if (data.isEmpty()) {
        if (error)
            *error = Error(errorDomain, noDataError);
        return false;
    }
    scanner_->setData(data);
    return true;
}

std::optional<json::Value> PJSONDeserializer::deserialize(const QByteArray& data, Error* error)
{
    std::optional<json::Value> value;
    // A scan that succeeds without a value, such as a misspelt true or a null with nullObject
    // unset, also returns nullopt, and then error is not written.
    if (!takeData(data, error) || !scanner_->scanJSONObject(&value, error))
        return std::nullopt;
    return value;
}

std::optional<json::Value> PJSONDeserializer::deserializeAsDictionary(const QByteArray& data,
                                                                      Error* error)
{
    json::Object dictionary;
    // Whitespace may come before the "{". Any other kind of top-level value fails with the
    // scanner's error.
    if (!takeData(data, error) || !scanner_->scanJSONDictionary(&dictionary, error))
        return std::nullopt;
    return json::Value(std::move(dictionary));
}

std::optional<json::Value> PJSONDeserializer::deserializeAsArray(const QByteArray& data,
                                                                 Error* error)
{
    json::Array array;
    // Whitespace may come before the "[". Any other kind of top-level value fails with the
    // scanner's error.
    if (!takeData(data, error) || !scanner_->scanJSONArray(&array, error))
        return std::nullopt;
    return json::Value(std::move(array));
}
