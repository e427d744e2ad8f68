// DescriptorIO: plain loops over read(2) and write(2).
#include "platform/foundation/DescriptorIO.h"

#include <cerrno>
#include <memory>
#include <unistd.h>

namespace {

// Bytes copied at once.
constexpr std::size_t copyChunk = 256 * 1024;

} // namespace

ssize_t DescriptorIO::readSome(int descriptor, void* buffer, std::size_t length)
{
    ssize_t count;
    do {
        // Only EINTR is retried; any other failure returns -1 with errno as read left it.
        count = ::read(descriptor, buffer, length);
    } while (count < 0 && errno == EINTR);
    return count;
}

bool DescriptorIO::writeAll(int descriptor, const void* bytes, std::size_t length)
{
    auto* next = static_cast<const char*>(bytes);
    while (length > 0) {
        const ssize_t count = ::write(descriptor, next, length);
        // An interrupted write put nothing out, so the same pointer and length are tried again.
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        next += count;
        // A partial write moves past what was taken: 10 bytes with 6 written leaves 4 for the next
        // call.
        length -= std::size_t(count);
    }
    return true;
}

bool DescriptorIO::copyAll(int from, int to)
{
    const std::unique_ptr<char[]> chunk(new char[copyChunk]);
    for (;;) {
        const ssize_t count = readSome(from, chunk.get(), copyChunk);
        // End of input (0) counts as success, and -1 as failure with read's errno.
        if (count <= 0)
            return count == 0;
        if (!writeAll(to, chunk.get(), std::size_t(count)))
            return false;
    }
}
