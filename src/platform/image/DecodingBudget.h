// How much memory one decoded picture may take, checked from a file's declared size before any
// pixel memory is allocated: a fixed share of the computer's physical memory, and never more
// pixels than the erase engine can index with 32-bit numbers.
#pragma once

#include <cstdint>

class DecodingBudget {
public:
    // The share of physical memory one decoded picture may take.
    static constexpr double kPhysicalMemoryShare = 0.25;
    // The most pixels a picture may have (the engine's indices are 32-bit).
    static constexpr std::int64_t kLargestPixelCount = 2147483647;
    // The most channels a file's pixels may declare.
    static constexpr int kLargestChannelCount = 64;

    // The budget in bytes.
    static std::uint64_t bytes();
    // A smaller budget, for tests and fuzzing; 0 goes back to the share of physical memory.
    static void setBytes(std::uint64_t bytes);

    // Whether a picture of that size, held at that many channels and bytes per component, fits.
    static bool allows(std::int64_t width, std::int64_t height, int channels,
                       int bytesPerComponent);
};
