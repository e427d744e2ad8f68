// State and step of the process-wide xorshift generator.
#include "engine/Xorshf96.h"

namespace {

// The generator's three state words, with their customary starting values.
std::uint64_t x = 123456789;
std::uint64_t y = 362436069;
std::uint64_t z = 521288629;

} // namespace

std::uint64_t xorshf96()
{
    std::uint64_t t = x ^ (x << 16);
    t ^= t >> 5;
    t ^= t << 1;
    x = y;
    y = z;
    z = t ^ x ^ y;
    return z;
}
