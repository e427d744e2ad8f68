// DataBase64: a lenient decoder and a wrapping encoder, written out because their rules on
// skipped characters, early "=" and line breaks differ from QByteArray's.
#include "platform/foundation/DataBase64.h"

#include <array>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Marks a byte outside the alphabet in the decoding table.
constexpr int kNotInAlphabet = -1;

constexpr std::array<int, 256> decodingTable()
{
    std::array<int, 256> table{};
    table.fill(kNotInAlphabet);
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = i;
    return table;
}

// Appends the bytes of a group of `count` sextets (2, 3 or 4) held in the top of `bits`.
void appendGroup(QByteArray& out, unsigned bits, int count)
{
    bits <<= 6 * (4 - count);
    out.append(static_cast<char>((bits >> 16) & 0xFF));
    if (count >= 3)
        out.append(static_cast<char>((bits >> 8) & 0xFF));
    if (count == 4)
        out.append(static_cast<char>(bits & 0xFF));
}

} // namespace

namespace DataBase64 {

QByteArray dataWithBase64EncodedString(const QString& text)
{
    static constexpr auto table = decodingTable();
    QByteArray out;
    unsigned bits = 0;
    int count = 0;
    for (const QChar c : text) {
        if (c == '=') {
            if (count >= 2)
                appendGroup(out, bits, count);
            return out;
        }
        const int value = c.unicode() < 128 ? table[c.unicode()] : kNotInAlphabet;
        if (value == kNotInAlphabet)
            continue;
        bits = (bits << 6) | static_cast<unsigned>(value);
        if (++count == 4) {
            appendGroup(out, bits, 4);
            bits = 0;
            count = 0;
        }
    }
    return out;
}

QString base64EncodingWithLineLength(const QByteArray& data, unsigned lineLength)
{
    QString out;
    unsigned sinceLineFeed = 0;
    for (qsizetype i = 0; i < data.size(); i += 3) {
        const qsizetype available = std::min<qsizetype>(3, data.size() - i);
        unsigned bits = 0;
        for (qsizetype k = 0; k < 3; ++k)
            bits = (bits << 8) | (k < available ? static_cast<unsigned char>(data[i + k]) : 0u);
        for (int k = 0; k < 4; ++k)
            out += k <= available ? QChar(kAlphabet[(bits >> (18 - 6 * k)) & 0x3F]) : QChar('=');
        sinceLineFeed += 4;
        if (lineLength > 0 && sinceLineFeed >= lineLength) {
            out += '\n';
            sinceLineFeed = 0;
        }
    }
    return out;
}

} // namespace DataBase64
