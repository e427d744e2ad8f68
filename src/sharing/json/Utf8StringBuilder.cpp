// Utf8StringBuilder: a single run is referenced, anything more is copied into a reused buffer.
#include "sharing/json/Utf8StringBuilder.h"

namespace json {

// Returns to the empty state with no run referenced, ready for the next string.
void Utf8StringBuilder::clear()
{
    soleRun_ = nullptr;
    soleRunLength_ = 0;
    buffer_.clear();
}

void Utf8StringBuilder::moveSoleRunToBuffer()
{
    if (!soleRun_)
        return;
    buffer_.append(soleRun_, soleRunLength_);
    soleRun_ = nullptr;
    soleRunLength_ = 0;
}

void Utf8StringBuilder::appendRun(const char* begin, const char* end)
{
    // Empty runs are skipped, so they never turn a referenced run into a copy.
    if (begin == end)
        return;
    // Only a first run with nothing before it is referenced. Any later run first copies the
    // referenced one into the buffer, which keeps the bytes in order.
    if (!soleRun_ && buffer_.empty()) {
        soleRun_ = begin;
        soleRunLength_ = static_cast<std::size_t>(end - begin);
        return;
    }
    moveSoleRunToBuffer();
    buffer_.append(begin, end);
}

void Utf8StringBuilder::appendCodePoint(char32_t codePoint)
{
    moveSoleRunToBuffer();
    // Standard UTF-8 by range: U+00E9 is below 0x800, so it becomes 0xC0|3 = 0xC3 and 0x80|0x29 =
    // 0xA9.
    if (codePoint < 0x80) {
        buffer_.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        buffer_.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        buffer_.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        buffer_.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        buffer_.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        buffer_.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        buffer_.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        buffer_.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        buffer_.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        buffer_.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

QString Utf8StringBuilder::toString() const
{
    // A run that is still referenced is decoded straight from the input, which must still be alive
    // at this point.
    if (soleRun_)
        return QString::fromUtf8(soleRun_, static_cast<qsizetype>(soleRunLength_));
    return QString::fromUtf8(buffer_.data(), static_cast<qsizetype>(buffer_.size()));
}

} // namespace json
