#pragma once
// Turns reply bytes into a json::Value with one reused PJSONScanner (see there for what it
// accepts). Missing or empty bytes give the deserializer's own error (errorDomain, code -1, no
// details); anything else is scanned as one value, and what follows that value is not examined.
// Copies of a deserializer share its scanner.
#include "sharing/json/PJSONScanner.h"

#include <memory>
#include <optional>

class PJSONDeserializer {
public:
    static inline const QString errorDomain = QStringLiteral("PJSONDeserializerErrorDomain");
    static constexpr int noDataError = -1;

    PJSONDeserializer() : scanner_(std::make_shared<PJSONScanner>()) {}
    static PJSONDeserializer deserializer() { return PJSONDeserializer(); }

    // Any single value.
    std::optional<json::Value> deserialize(const QByteArray& data, Error* error = nullptr);
    // The same, but the top level must be an object, respectively an array.
    std::optional<json::Value> deserializeAsDictionary(const QByteArray& data,
                                                       Error* error = nullptr);
    std::optional<json::Value> deserializeAsArray(const QByteArray& data, Error* error = nullptr);

    const std::optional<json::Value>& nullObject() const { return scanner_->nullObject(); }
    void setNullObject(std::optional<json::Value> nullObject)
    {
        scanner_->setNullObject(std::move(nullObject));
    }
    const std::shared_ptr<PJSONScanner>& scanner() const { return scanner_; }
    // A null scanner is replaced by a fresh one.
    void setScanner(std::shared_ptr<PJSONScanner> scanner);

private:
    // Hands data to the scanner; false, with the deserializer's error, when there is none.
    bool takeData(const QByteArray& data, Error* error);

    std::shared_ptr<PJSONScanner> scanner_;
};
