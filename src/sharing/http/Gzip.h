#pragma once
// gzip for request bodies and response bodies (zlib): compression with the default level, a
// 15-bit window, memory level 8 and the gzip wrapper; decompression that recognises a gzip or a
// zlib header by itself and reads every member of a stream made of several (as concatenated gzip
// files are). Decoding into memory stops at a size limit, so a small hostile body cannot fill it.
#include <QByteArray>
#include <QString>

#include <limits>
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
    // The decoded bytes; nothing when the data is not a whole, valid stream or would decode to
    // more than limit bytes.
    static std::optional<QByteArray>
    uncompress(const QByteArray& bytes, qsizetype limit = std::numeric_limits<qsizetype>::max());
    // Decodes the file source into destination (made empty first), 16 KB at a time: 0 on success,
    // 1 when the destination cannot be made, -1 for a read or write error, zlib's own error for
    // corrupt data or lack of memory, and Z_DATA_ERROR (-3) when the input ends before the stream.
    static int uncompressFile(const QString& source, const QString& destination);
    static int uncompressFile(int sourceDescriptor, int destinationDescriptor);
};
