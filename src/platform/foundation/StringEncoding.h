#pragma once
// Text encodings as the rest of the system numbers them (UTF-8 is 4, ISO Latin 1 is 5, ...), the
// IANA character-set names that servers send ("utf-8", "iso-8859-1", "windows-1252", "Shift_JIS"),
// and turning bytes in one of them into text. Conversion goes through glibc's iconv, so every
// encoding it knows is read the same way; a byte sequence that is not valid in the encoding
// becomes U+FFFD and the rest of the text is still read.
//
//   if (const auto encoding = StringEncoding::fromIANACharsetName(u"ISO-8859-1"))
//       text = StringEncoding::decode(bytes, *encoding);
#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

class StringEncoding {
public:
    using Number = std::uint32_t;

    StringEncoding() = delete;

    static constexpr Number ASCII = 1;
    static constexpr Number JapaneseEUC = 3;
    static constexpr Number UTF8 = 4;
    static constexpr Number ISOLatin1 = 5;
    static constexpr Number ShiftJIS = 8;
    static constexpr Number ISOLatin2 = 9;
    static constexpr Number Unicode = 10; // UTF-16, byte order from its mark
    static constexpr Number WindowsCP1251 = 11;
    static constexpr Number WindowsCP1252 = 12;
    static constexpr Number WindowsCP1253 = 13;
    static constexpr Number WindowsCP1254 = 14;
    static constexpr Number WindowsCP1250 = 15;
    static constexpr Number ISO2022JP = 21;
    static constexpr Number MacOSRoman = 30;
    static constexpr Number UTF16BigEndian = 0x90000100;
    static constexpr Number UTF16LittleEndian = 0x94000100;
    static constexpr Number UTF32 = 0x8c000100;
    static constexpr Number UTF32BigEndian = 0x98000100;
    static constexpr Number UTF32LittleEndian = 0x9c000100;

    // The encoding an IANA name (or one of its registered aliases) stands for, any case; nothing
    // for a name not known here.
    static std::optional<Number> fromIANACharsetName(QStringView name);
    // The text of bytes in encoding; an encoding not known here is read as ISO Latin 1.
    static QString decode(const QByteArray& bytes, Number encoding);
};
