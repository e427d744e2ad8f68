// PDataScanner: pointer arithmetic over a QByteArray that the scanner holds, so the bytes stay put.
#include "sharing/json/PDataScanner.h"

#include "sharing/json/NumberText.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// The bytes a number may be made of; a sign also counts right after an e or E.
constexpr json::ByteSet numberBytes("0123456789eE-.");

bool continuesNumber(const char* at, const char* begin)
{
    if (numberBytes.contains(*at))
        return true;
    // A plus sign continues a number only right after an e or E within the run. Example: "1e+5" is
    // taken whole, "+5" gives nothing, and "5+3" stops after "5".
    return *at == '+' && at > begin && (at[-1] == 'e' || at[-1] == 'E');
}

} // namespace

PDataScanner::PDataScanner(const PDataScanner& other)
{
    *this = other;
}

PDataScanner& PDataScanner::operator=(const PDataScanner& other)
{
    if (this == &other)
        return *this;
    // The qualified call uses this class's setData. The other scanner's pointers point into its
    // own buffer, so the position is carried over as an offset, not copied.
    PDataScanner::setData(other.data_);
    setScanLocation(other.scanLocation());
    return *this;
}

void PDataScanner::setData(const QByteArray& data)
{
    // The pointers are taken from the held copy, so they stay valid however the caller's array
    // changes afterwards.
    data_ = data;
    begin_ = current_ = data_.constData();
    end_ = begin_ + data_.size();
}

void PDataScanner::setScanLocation(qsizetype location)
{
    // The offset is clamped into the data. Example: -4 goes to the start, and a value past the
    // size goes to the end.
    current_ = begin_ + std::clamp<qsizetype>(location, 0, end_ - begin_);
}

int PDataScanner::scanCharacter()
{
    const int character = currentCharacter();
    // At the end the position stays put and noCharacter is returned.
    if (character != noCharacter)
        ++current_;
    return character;
}

bool PDataScanner::scanCharacter(char character)
{
    if (isAtEnd() || *current_ != character)
        return false;
    ++current_;
    return true;
}

bool PDataScanner::takeRun(const char* runEnd, QString* intoString)
{
    // An empty run counts as failure: the position does not move and intoString is left untouched.
    if (runEnd == current_)
        return false;
    if (intoString)
        *intoString = QString::fromUtf8(current_, runEnd - current_);
    current_ = runEnd;
    return true;
}

bool PDataScanner::scanBytes(const char* bytes, qsizetype length, QString* intoString)
{
    // A zero or negative length, or a shorter remainder, fails without reading past end_.
    if (length <= 0 || bytesRemaining() < length ||
        std::memcmp(current_, bytes, static_cast<std::size_t>(length)) != 0)
        return false;
    return takeRun(current_ + length, intoString);
}

bool PDataScanner::scanUTF8String(const char* string, QString* intoString)
{
    return scanBytes(string, static_cast<qsizetype>(std::strlen(string)), intoString);
}

bool PDataScanner::scanString(const QString& string, QString* intoString)
{
    // The string is compared by its UTF-8 bytes, matching how the data is held.
    const QByteArray bytes = string.toUtf8();
    return scanBytes(bytes.constData(), bytes.size(), intoString);
}

bool PDataScanner::scanCharactersFromSet(const json::ByteSet& set, QString* intoString)
{
    return takeRun(
        std::find_if_not(current_, end_, [&set](char byte) { return set.contains(byte); }),
        intoString);
}

bool PDataScanner::scanUpToCharactersFromSet(const json::ByteSet& set, QString* intoString)
{
    return takeRun(std::find_if(current_, end_, [&set](char byte) { return set.contains(byte); }),
                   intoString);
}

bool PDataScanner::scanUpToString(const QString& string, QString* intoString)
{
    const QByteArray bytes = string.toUtf8();
    // Unlike the run scans, a match right at the current position succeeds here with an empty
    // string. An empty search string or no match fails, and the position does not move.
    if (bytes.isEmpty())
        return false;
    const char* found =
        std::search(current_, end_, std::boyer_moore_horspool_searcher(bytes.begin(), bytes.end()));
    if (found == end_)
        return false;
    if (intoString)
        *intoString = QString::fromUtf8(current_, found - current_);
    current_ = found;
    return true;
}

bool PDataScanner::scanNumber(json::Number* number)
{
    skipWhitespace();
    const char* runEnd = current_;
    // The run is taken by its bytes alone, without the JSON grammar: "1e" or "-" is kept as text.
    // Its value is the longest prefix strtod reads, 0 when there is none; NumberText::jsonText
    // later writes such text as its value.
    while (runEnd < end_ && continuesNumber(runEnd, current_))
        ++runEnd;
    if (runEnd == current_)
        return false;
    const std::string_view text(current_, static_cast<std::size_t>(runEnd - current_));
    if (number)
        *number = json::Number(std::string(text), json::NumberText::toDouble(text));
    current_ = runEnd;
    return true;
}

bool PDataScanner::scanDataOfLength(qsizetype length, QByteArray* intoData)
{
    // A negative length or one past the remaining bytes fails and the position does not move.
    if (length < 0 || bytesRemaining() < length)
        return false;
    if (intoData)
        *intoData = QByteArray(current_, length);
    current_ += length;
    return true;
}

void PDataScanner::skipWhitespace()
{
    while (current_ < end_ && json::whitespaceBytes.contains(*current_))
        ++current_;
}

QString PDataScanner::remainingString() const
{
    // The remaining bytes are decoded as UTF-8, and the position is not moved.
    return QString::fromUtf8(current_, end_ - current_);
}

QByteArray PDataScanner::remainingData() const
{
    return QByteArray(current_, end_ - current_);
}
