// OpenEXR header sizes checked against the file; see ExrHeaderCheck.h.
#include "platform/image/ExrHeaderCheck.h"

#include <QFile>

#include <cstdint>
#include <optional>

namespace {

constexpr char kMagic[] = {'\x76', '\x2f', '\x31', '\x01'};
constexpr std::uint32_t kMultiPartFlag = 0x1000;
// Attribute and type names are at most 255 bytes (plus the terminating zero).
constexpr qint64 kLongestName = 256;

std::optional<std::uint32_t> readLittleEndian32(QFile& file)
{
    unsigned char bytes[4];
    if (file.read(reinterpret_cast<char*>(bytes), 4) != 4)
        return std::nullopt;
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

// The zero-terminated name at the file's position; nullopt when the file ends or it is too long.
std::optional<QByteArray> readName(QFile& file)
{
    QByteArray name;
    char c = 0;
    while (file.getChar(&c)) {
        if (c == '\0')
            return name;
        if (name.size() >= kLongestName)
            return std::nullopt;
        name.append(c);
    }
    return std::nullopt;
}

// Walks one header's attributes. False when an attribute claims more than the file holds; the
// file is then at an unknown place. A header cut short is left to the decoder's own error.
bool headerFits(QFile& file, bool& ended)
{
    for (;;) {
        const std::optional<QByteArray> name = readName(file);
        if (!name || name->isEmpty()) {
            ended = !name;
            return true;
        }
        const std::optional<QByteArray> type = readName(file);
        const std::optional<std::uint32_t> size = readLittleEndian32(file);
        if (!type || !size) {
            ended = true;
            return true;
        }
        if (qint64(*size) > file.size() - file.pos())
            return false;
        file.seek(file.pos() + qint64(*size));
    }
}

} // namespace

namespace ExrHeaderCheck {

bool claimsMoreThanTheFileHolds(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.read(4) != QByteArray(kMagic, 4))
        return false;
    const std::optional<std::uint32_t> version = readLittleEndian32(file);
    if (!version)
        return false;
    const bool multiPart = (*version & kMultiPartFlag) != 0;
    bool ended = false;
    do {
        if (!headerFits(file, ended))
            return true;
        // In a multi-part file an empty header (a lone zero byte) ends the list of headers.
    } while (multiPart && !ended && file.peek(1) != QByteArray(1, '\0'));
    return false;
}

} // namespace ExrHeaderCheck
