#pragma once
// gzip for request bodies and response bodies (zlib): compression with the default level, a
// 15-bit window, memory level 8 and the gzip wrapper; decompression that recognises a gzip or a
// zlib header by itself.
#include <QByteArray>
#include <QString>

#include <optional>

class Gzip {
public:
    Gzip() = delete;

    // The gzip form of bytes; empty bytes stay empty; nothing when zlib cannot be set up.
    static std::optional<QByteArray> compress(const QByteArray& bytes);
    // Compresses the file source into destination (made empty first), 16 KB at a time: 0 on
    // success, -1 for a read or write error, or zlib's own error.
    static int compressFile(const QString& source, const QString& destination);
    static int compressFile(int sourceDescriptor, int destinationDescriptor);
    // The decoded bytes; nothing when the data is not a whole, valid stream.
    static std::optional<QByteArray> uncompress(const QByteArray& bytes);
};
