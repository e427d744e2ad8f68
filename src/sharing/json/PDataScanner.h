#pragma once
// A scanner over bytes: a read position that steps over single bytes, exact byte sequences, runs
// of bytes from a set, or numbers. Runs come back decoded as UTF-8 (bytes that are not valid UTF-8
// become U+FFFD). Every step stays within the data; at its end there is no current character and
// nothing matches.
#include "sharing/json/ByteSet.h"
#include "sharing/json/Number.h"

#include <QByteArray>
#include <QString>

class PDataScanner {
public:
    // What currentCharacter() and scanCharacter() give at the end of the data.
    static constexpr int noCharacter = -1;

    PDataScanner() = default;
    explicit PDataScanner(const QByteArray& data) { PDataScanner::setData(data); }
    // A copy reads its own reference to the bytes, at the same position.
    PDataScanner(const PDataScanner& other);
    PDataScanner& operator=(const PDataScanner& other);
    virtual ~PDataScanner() = default;
    static PDataScanner scannerWithData(const QByteArray& data) { return PDataScanner(data); }

    const QByteArray& data() const { return data_; }
    // Takes the bytes and starts again at their beginning.
    virtual void setData(const QByteArray& data);

    qsizetype scanLocation() const { return current_ - begin_; }
    // Moves the position, kept within the data.
    void setScanLocation(qsizetype location);
    qsizetype bytesRemaining() const { return end_ - current_; }
    bool isAtEnd() const { return current_ >= end_; }

    // The byte at the position (0 to 255), or noCharacter at the end.
    int currentCharacter() const
    {
        return isAtEnd() ? noCharacter : static_cast<unsigned char>(*current_);
    }
    // That byte, stepping over it.
    int scanCharacter();
    // Steps over the byte only when it is character.
    bool scanCharacter(char character);

    // Step over an exact byte sequence when the rest of the data starts with it.
    bool scanUTF8String(const char* string, QString* intoString = nullptr);
    bool scanString(const QString& string, QString* intoString = nullptr);
    // A run of bytes in (or not in) the set; false for an empty run.
    bool scanCharactersFromSet(const json::ByteSet& set, QString* intoString = nullptr);
    bool scanUpToCharactersFromSet(const json::ByteSet& set, QString* intoString = nullptr);
    // Up to the first occurrence of string in the rest; false when there is none.
    bool scanUpToString(const QString& string, QString* intoString = nullptr);
    // A number: after whitespace, the longest run of digits, "e", "E", "-" and "." (and a sign
    // right after an e or E), read as strtod reads it in the C locale. False for an empty run.
    bool scanNumber(json::Number* number);
    // Exactly length bytes; false when fewer remain.
    bool scanDataOfLength(qsizetype length, QByteArray* intoData = nullptr);
    // Steps over the six ASCII space bytes.
    void skipWhitespace();

    QString remainingString() const;
    QByteArray remainingData() const;

protected:
    // The bytes being scanned and the read position in them; begin_ <= current_ <= end_.
    const char* begin_ = nullptr;
    const char* current_ = nullptr;
    const char* end_ = nullptr;

private:
    bool scanBytes(const char* bytes, qsizetype length, QString* intoString);
    // Steps to run's end when the run is not empty, decoding it into intoString.
    bool takeRun(const char* runEnd, QString* intoString);

    QByteArray data_;
};
