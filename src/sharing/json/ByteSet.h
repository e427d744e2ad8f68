#pragma once
// A set of byte values, for scanners that step over runs of bytes (the byte-level stand-in for a
// character set). Sets are built at compile time from the bytes they hold.
#include <array>
#include <string_view>

namespace json {

class ByteSet {
public:
    constexpr ByteSet() = default;
    constexpr explicit ByteSet(std::string_view bytes)
    {
        for (const char byte : bytes)
            members_[static_cast<unsigned char>(byte)] = true;
    }
    // Every byte value from first to last, both included.
    static constexpr ByteSet range(unsigned char first, unsigned char last)
    {
        ByteSet set;
        for (unsigned value = first; value <= last; ++value)
            set.members_[value] = true;
        return set;
    }

    constexpr bool contains(char byte) const { return members_[static_cast<unsigned char>(byte)]; }
    constexpr ByteSet operator|(const ByteSet& other) const
    {
        ByteSet both;
        for (std::size_t value = 0; value < members_.size(); ++value)
            both.members_[value] = members_[value] || other.members_[value];
        return both;
    }

private:
    std::array<bool, 256> members_{};
};

// The six ASCII spaces JSON text may hold between tokens: space, tab, line feed, vertical tab,
// form feed and carriage return.
inline constexpr ByteSet whitespaceBytes(" \t\n\v\f\r");

} // namespace json
