#pragma once
// A request body held in memory; the bytes are shared, not copied.
#include "platform/net/BodySource.h"

#include <QByteArray>

class MemoryBodySource : public BodySource {
public:
    explicit MemoryBodySource(QByteArray bytes) : bytes_(std::move(bytes)) {}

    std::uint64_t length() const override { return std::uint64_t(bytes_.size()); }
    std::int64_t read(char* buffer, std::size_t maxLength) override;

private:
    QByteArray bytes_;
    qsizetype offset_ = 0;
};
