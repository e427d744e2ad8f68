#pragma once
// Assembles a string from runs of UTF-8 bytes and decoded escapes, then decodes it once. A string
// made of a single run, as most are, is decoded straight from the input without a copy. Bytes that
// are not valid UTF-8 come out as U+FFFD.
#include <QString>

#include <string>

namespace json {

class Utf8StringBuilder {
public:
    void clear();
    // Bytes [begin, end) of the input; they must stay alive until toString().
    void appendRun(const char* begin, const char* end);
    void appendCodePoint(char32_t codePoint);
    QString toString() const;

private:
    void moveSoleRunToBuffer();

    const char* soleRun_ = nullptr;
    std::size_t soleRunLength_ = 0;
    std::string buffer_;
};

} // namespace json
