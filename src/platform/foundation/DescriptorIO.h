#pragma once
// Reading and writing whole buffers through POSIX file descriptors, retrying what a signal
// interrupted, so that callers keep errno for their error reports.
#include <sys/types.h>

#include <cstddef>

namespace DescriptorIO {

// What read(2) gives, retried on EINTR: the count, 0 at the end, -1 with errno set.
ssize_t readSome(int descriptor, void* buffer, std::size_t length);
// Writes all of bytes; false with errno set when the system refuses some.
bool writeAll(int descriptor, const void* bytes, std::size_t length);
// Copies from one descriptor to the other until the end; false with errno set on failure.
bool copyAll(int from, int to);

} // namespace DescriptorIO
