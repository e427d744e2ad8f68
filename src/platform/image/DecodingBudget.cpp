// The decoding budget; see DecodingBudget.h.
#include "platform/image/DecodingBudget.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>

namespace {

// 0 means no budget was chosen. The value is atomic, so setBytes on one thread and bytes() on a
// decoding thread do not race.
std::atomic<std::uint64_t> chosenBudget{0};

std::uint64_t physicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return std::uint64_t(1) << 32; // unknown: assume a small computer
    return std::uint64_t(pages) * std::uint64_t(pageSize);
}

} // namespace

std::uint64_t DecodingBudget::bytes()
{
    const std::uint64_t chosen = chosenBudget.load();
    if (chosen > 0)
        return chosen;
    // For example, 16 GiB of physical memory gives 4 GiB.
    return std::uint64_t(double(physicalMemory()) * kPhysicalMemoryShare);
}

void DecodingBudget::setBytes(std::uint64_t bytes)
{
    chosenBudget.store(bytes);
}

bool DecodingBudget::allows(std::int64_t width, std::int64_t height, int channels,
                            int bytesPerComponent)
{
    if (width <= 0 || height <= 0 || channels <= 0 || channels > kLargestChannelCount ||
        bytesPerComponent <= 0)
        return false;
    // Dividing instead of multiplying keeps width × height from overflowing; height is known to be
    // positive here.
    if (width > kLargestPixelCount / height)
        return false;
    const std::uint64_t pixels = std::uint64_t(width) * std::uint64_t(height);
    // Fewer than four channels still count as four. For example, one channel of 2 bytes counts as
    // 8 bytes a pixel, and a 1 GiB budget then allows 134,217,728 pixels.
    const std::uint64_t pixelBytes = std::uint64_t(std::max(channels, 4)) * bytesPerComponent;
    return pixels <= bytes() / pixelBytes;
}
