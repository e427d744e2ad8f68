// StringEncoding: one table gives, for each encoding, its number, the names servers use for it
// and the name iconv knows it by. UTF-8 and Latin 1, by far the most common, are read by Qt
// directly; everything else goes through iconv into UTF-8.
#include "platform/foundation/StringEncoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// One table row. The number is what decode receives, iconvName is passed to iconv_open, and names
// are compared after lower-casing, so every alias is written in lower case.
struct KnownEncoding {
    StringEncoding::Number number;
    const char* iconvName;
    std::vector<const char*> names; // IANA name first, then aliases
};

// Encodings outside the classic numbering are numbered from their platform code with the top bit.
constexpr StringEncoding::Number platformCode(std::uint32_t code)
{
    // Sets bit 31, so for example platformCode(0x0505) is 0x80000505 and cannot equal a small
    // classic number such as 4 or 30.
    return 0x80000000u | code;
}

const std::vector<KnownEncoding>& knownEncodings()
{
    // Built once, on the first call. Each lookup scans the rows in order and stops at the first
    // match.
    static const std::vector<KnownEncoding> table{
        {StringEncoding::UTF8, "UTF-8", {"utf-8", "utf8", "unicode-1-1-utf-8"}},
        {StringEncoding::ISOLatin1,
         "ISO-8859-1",
         {"iso-8859-1", "iso_8859-1", "latin1", "l1", "iso-ir-100", "ibm819", "cp819",
          "csisolatin1"}},
        {StringEncoding::ASCII,
         "ASCII",
         {"us-ascii", "ascii", "ansi_x3.4-1968", "iso646-us", "csascii"}},
        {StringEncoding::WindowsCP1252, "CP1252", {"windows-1252", "cp1252"}},
        {StringEncoding::WindowsCP1250, "CP1250", {"windows-1250", "cp1250"}},
        {StringEncoding::WindowsCP1251, "CP1251", {"windows-1251", "cp1251"}},
        {StringEncoding::WindowsCP1253, "CP1253", {"windows-1253", "cp1253"}},
        {StringEncoding::WindowsCP1254, "CP1254", {"windows-1254", "cp1254"}},
        {platformCode(0x0505), "CP1255", {"windows-1255", "cp1255"}},
        {platformCode(0x0506), "CP1256", {"windows-1256", "cp1256"}},
        {platformCode(0x0507), "CP1257", {"windows-1257", "cp1257"}},
        {platformCode(0x0508), "CP1258", {"windows-1258", "cp1258"}},
        {StringEncoding::ISOLatin2,
         "ISO-8859-2",
         {"iso-8859-2", "iso_8859-2", "latin2", "l2", "csisolatin2"}},
        {platformCode(0x0203), "ISO-8859-3", {"iso-8859-3", "iso_8859-3", "latin3"}},
        {platformCode(0x0204), "ISO-8859-4", {"iso-8859-4", "iso_8859-4", "latin4"}},
        {platformCode(0x0205), "ISO-8859-5", {"iso-8859-5", "iso_8859-5", "cyrillic"}},
        {platformCode(0x0206), "ISO-8859-6", {"iso-8859-6", "iso_8859-6", "arabic"}},
        {platformCode(0x0207), "ISO-8859-7", {"iso-8859-7", "iso_8859-7", "greek"}},
        {platformCode(0x0208), "ISO-8859-8", {"iso-8859-8", "iso_8859-8", "hebrew"}},
        {platformCode(0x0209), "ISO-8859-9", {"iso-8859-9", "iso_8859-9", "latin5"}},
        {platformCode(0x020A), "ISO-8859-10", {"iso-8859-10", "latin6"}},
        {platformCode(0x020B), "ISO-8859-11", {"iso-8859-11", "tis-620"}},
        {platformCode(0x020D), "ISO-8859-13", {"iso-8859-13"}},
        {platformCode(0x020E), "ISO-8859-14", {"iso-8859-14", "latin8"}},
        {platformCode(0x020F), "ISO-8859-15", {"iso-8859-15", "iso_8859-15", "latin-9"}},
        {platformCode(0x0210), "ISO-8859-16", {"iso-8859-16", "latin10"}},
        {platformCode(0x0A02), "KOI8-R", {"koi8-r", "cskoi8r"}},
        {platformCode(0x0A08), "KOI8-U", {"koi8-u"}},
        {platformCode(0x0413), "CP866", {"ibm866", "cp866"}},
        {StringEncoding::MacOSRoman, "MACINTOSH", {"macintosh", "mac", "csmacintosh"}},
        {StringEncoding::ShiftJIS,
         "SHIFT_JIS",
         {"shift_jis", "shift-jis", "sjis", "ms_kanji", "csshiftjis", "windows-31j"}},
        {StringEncoding::JapaneseEUC, "EUC-JP", {"euc-jp", "cseucpkdfmtjapanese"}},
        {StringEncoding::ISO2022JP, "ISO-2022-JP", {"iso-2022-jp", "csiso2022jp"}},
        {platformCode(0x0632), "GB18030", {"gb18030"}},
        {platformCode(0x0631), "GBK", {"gbk", "cp936", "windows-936"}},
        {platformCode(0x0930), "EUC-CN", {"gb2312", "euc-cn", "csgb2312"}},
        {platformCode(0x0A03), "BIG5", {"big5", "csbig5"}},
        {platformCode(0x0A06), "BIG5-HKSCS", {"big5-hkscs"}},
        {platformCode(0x0940), "EUC-KR", {"euc-kr", "cseuckr"}},
        {platformCode(0x0840), "ISO-2022-KR", {"iso-2022-kr"}},
        {StringEncoding::Unicode, "UTF-16", {"utf-16", "utf16"}},
        {StringEncoding::UTF16BigEndian, "UTF-16BE", {"utf-16be"}},
        {StringEncoding::UTF16LittleEndian, "UTF-16LE", {"utf-16le"}},
        {StringEncoding::UTF32, "UTF-32", {"utf-32"}},
        {StringEncoding::UTF32BigEndian, "UTF-32BE", {"utf-32be"}},
        {StringEncoding::UTF32LittleEndian, "UTF-32LE", {"utf-32le"}},
    };
    return table;
}

const KnownEncoding* findNumber(StringEncoding::Number number)
{
    // A linear scan. The returned pointer refers to the static table, so it stays valid for the
    // whole program; an unknown number gives nullptr.
    for (const KnownEncoding& known : knownEncodings()) {
        if (known.number == number)
            return &known;
    }
    return nullptr;
}

// U+FFFD in UTF-8, what an invalid sequence becomes.
constexpr char replacementCharacter[] = "\xEF\xBF\xBD";

// Converts all of input to UTF-8 with the open converter; never fails.
QByteArray convertToUtf8(iconv_t converter, const QByteArray& input)
{
    // Starts with twice the input plus 16 bytes, so 100 input bytes get 216 bytes of room. The
    // buffer doubles whenever it runs short.
    QByteArray output(input.size() * 2 + 16, Qt::Uninitialized);
    // iconv takes a non-const input pointer but only advances it through the bytes.
    char* in = const_cast<char*>(input.constData());
    std::size_t inLeft = std::size_t(input.size());
    std::size_t written = 0;
    while (inLeft > 0) {
        char* out = output.data() + written;
        std::size_t outLeft = std::size_t(output.size()) - written;
        // iconv moves in and out forward and lowers inLeft and outLeft by what it consumed and
        // produced, including on error.
        const std::size_t result = ::iconv(converter, &in, &inLeft, &out, &outLeft);
        // The count written is recomputed from the space still left, whatever iconv returned.
        written = std::size_t(output.size()) - outLeft;
        // A result other than -1 means all the input was consumed.
        if (result != std::size_t(-1))
            break;
        // Running out of room (E2BIG), or having fewer than 4 bytes left, doubles the buffer and
        // retries. The 4-byte check also guarantees the 3-byte replacement below fits.
        if (errno == E2BIG || outLeft < 4) {
            output.resize(output.size() * 2);
            continue;
        }
        // An invalid sequence (EILSEQ) or one cut off at the end (EINVAL): one replacement, one
        // byte on.
        std::memcpy(output.data() + written, replacementCharacter, 3);
        // Each bad or truncated sequence costs exactly one input byte and yields one U+FFFD, so
        // three undecodable bytes in a row give three replacements. The reset call that follows
        // returns the converter to its initial shift state before the next byte is read.
        written += 3;
        ++in;
        --inLeft;
        ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    // Drops the unused tail of the buffer, keeping only the bytes iconv and the replacements
    // wrote.
    output.truncate(qsizetype(written));
    return output;
}

} // namespace

std::optional<StringEncoding::Number> StringEncoding::fromIANACharsetName(QStringView name)
{
    // Surrounding spaces are trimmed and case is ignored: " Shift_JIS " becomes "shift_jis" and
    // maps to ShiftJIS.
    const QString wanted = name.trimmed().toString().toLower();
    for (const KnownEncoding& known : knownEncodings()) {
        for (const char* alias : known.names) {
            if (wanted == QLatin1String(alias))
                return known.number;
        }
    }
    return std::nullopt;
}

QString StringEncoding::decode(const QByteArray& bytes, Number encoding)
{
    // UTF-8 skips the table and iconv; Qt itself substitutes U+FFFD for invalid sequences.
    if (encoding == UTF8)
        return QString::fromUtf8(bytes);
    const KnownEncoding* known = findNumber(encoding);
    // Both an unknown number and ISO Latin 1 are read with fromLatin1, one code point per byte, so
    // decoding cannot fail.
    if (!known || encoding == ISOLatin1)
        return QString::fromLatin1(bytes);
    // A converter is opened for each call and closed after it. If iconv does not know the name,
    // the text falls back to Latin 1.
    const iconv_t converter = ::iconv_open("UTF-8", known->iconvName);
    if (converter == iconv_t(-1))
        return QString::fromLatin1(bytes);
    const QByteArray utf8 = convertToUtf8(converter, bytes);
    ::iconv_close(converter);
    return QString::fromUtf8(utf8);
}
