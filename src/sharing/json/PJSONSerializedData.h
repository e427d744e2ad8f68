#pragma once
// Bytes that are already JSON, to be placed as they are inside what a PJSONSerializer writes.
#include "sharing/json/Value.h"

#include <QByteArray>

class PJSONSerializedData {
public:
    explicit PJSONSerializedData(QByteArray data) : data_(std::move(data)) {}

    const QByteArray& data() const { return data_; }
    // The bytes as a value for the serializers, which write them unchanged.
    json::Value value() const;

private:
    QByteArray data_;
};
