// hexQuad: four digits, each checked, accumulated most significant first.
#include "sharing/json/HexQuad.h"

namespace json {

namespace {

int hexValue(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    // -1 marks a byte that is not a hex digit, and hexQuad then rejects the whole quad.
    return -1;
}

} // namespace

std::optional<char16_t> hexQuad(const char* at, const char* end)
{
    // The length is checked before any digit is read, so no byte at or past end is touched.
    if (end - at < 4)
        return std::nullopt;
    unsigned unit = 0;
    for (int digitIndex = 0; digitIndex < 4; ++digitIndex) {
        const int digit = hexValue(at[digitIndex]);
        if (digit < 0)
            return std::nullopt;
        // For "00e9" the unit runs 0, 0, 14, then 14*16+9 = 233, which is U+00E9.
        unit = unit * 16 + static_cast<unsigned>(digit);
    }
    return static_cast<char16_t>(unit);
}

} // namespace json
