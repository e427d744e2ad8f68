#pragma once
// The four hexadecimal digits of a \u escape, shared by both readers.
#include <optional>

namespace json {

// The 16-bit unit that the four hex digits (0-9, a-f, A-F) at at spell; nothing when fewer than
// four bytes remain before end or one of them is not a hex digit.
std::optional<char16_t> hexQuad(const char* at, const char* end);

} // namespace json
