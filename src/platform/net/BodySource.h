#pragma once
// Where the bytes of a request body come from: read front to back, once per attempt. The writer
// never asks for more than remains of length(), so a short read before the end is a failure.
#include "platform/foundation/Error.h"

#include <cstddef>
#include <cstdint>

class BodySource {
public:
    virtual ~BodySource() = default;

    // The number of bytes the body holds.
    virtual std::uint64_t length() const = 0;
    // Reads up to maxLength of the next bytes into buffer: the count, 0 at the end, -1 on failure
    // (then error() says why).
    virtual std::int64_t read(char* buffer, std::size_t maxLength) = 0;
    virtual Error error() const { return {}; }
};
