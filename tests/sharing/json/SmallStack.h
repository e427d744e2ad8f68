#pragma once
// Runs work on a thread with a small stack (512 KB, as some platforms give secondary threads), so
// a test shows that deep input does not recurse without bound.
#include <functional>

namespace jsontest {

inline constexpr unsigned smallStackBytes = 512 * 1024;

// Returns true when work ran to its end within a generous deadline.
bool runOnSmallStack(const std::function<void()>& work);

} // namespace jsontest
