// MemoryBodySource: copies out the next slice of the shared bytes.
#include "platform/net/MemoryBodySource.h"

#include <algorithm>
#include <cstring>

std::int64_t MemoryBodySource::read(char* buffer, std::size_t maxLength)
{
    const auto count = std::min<qsizetype>(qsizetype(maxLength), bytes_.size() - offset_);
    std::memcpy(buffer, bytes_.constData() + offset_, std::size_t(count));
    offset_ += count;
    return count;
}
