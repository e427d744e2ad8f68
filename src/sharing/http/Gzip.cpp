// Gzip: file compression streams through fixed buffers, so a large photo is never in memory.
#include "sharing/http/Gzip.h"

#include <QFile>

#include <zlib.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Bytes read and written per step when compressing a file.
constexpr std::size_t chunkSize = 16 * 1024;

int initialiseDeflate(z_stream& stream)
{
    return deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
}

ssize_t readSome(int descriptor, unsigned char* buffer, std::size_t length)
{
    ssize_t count;
    do {
        count = ::read(descriptor, buffer, length);
    } while (count < 0 && errno == EINTR);
    return count;
}

bool writeAll(int descriptor, const unsigned char* bytes, std::size_t length)
{
    while (length > 0) {
        const ssize_t count = ::write(descriptor, bytes, length);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        bytes += count;
        length -= std::size_t(count);
    }
    return true;
}

// Deflates what stream holds as input, writing every output chunk; Z_OK, or -1 on a write error.
int deflateInto(z_stream& stream, int flush, int destination)
{
    unsigned char output[chunkSize];
    do {
        stream.next_out = output;
        stream.avail_out = chunkSize;
        if (deflate(&stream, flush) == Z_STREAM_ERROR)
            return Z_STREAM_ERROR;
        if (!writeAll(destination, output, chunkSize - stream.avail_out))
            return -1;
    } while (stream.avail_out == 0);
    return Z_OK;
}

} // namespace

std::optional<QByteArray> Gzip::compress(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return bytes;
    z_stream stream{};
    if (initialiseDeflate(stream) != Z_OK)
        return std::nullopt;
    QByteArray output(qsizetype(deflateBound(&stream, uLong(bytes.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(output.data());
    stream.avail_out = uInt(output.size());
    const int status = deflate(&stream, Z_FINISH);
    output.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        return std::nullopt;
    return output;
}

int Gzip::compressFile(int source, int destination)
{
    z_stream stream{};
    if (const int status = initialiseDeflate(stream); status != Z_OK)
        return status;
    unsigned char input[chunkSize];
    int result = Z_OK;
    for (int flush = Z_NO_FLUSH; flush != Z_FINISH && result == Z_OK;) {
        const ssize_t count = readSome(source, input, chunkSize);
        if (count < 0) {
            result = -1;
            break;
        }
        flush = count == 0 ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = input;
        stream.avail_in = uInt(count);
        result = deflateInto(stream, flush, destination);
    }
    deflateEnd(&stream);
    return result;
}

int Gzip::compressFile(const QString& source, const QString& destination)
{
    const int input = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    const int output = ::open(QFile::encodeName(destination).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int result = input < 0 || output < 0 ? -1 : compressFile(input, output);
    if (input >= 0)
        ::close(input);
    if (output >= 0 && ::close(output) != 0)
        return -1;
    return result;
}

std::optional<QByteArray> Gzip::uncompress(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return bytes;
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 32) != Z_OK)
        return std::nullopt;
    QByteArray output(bytes.size() + bytes.size() / 2, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    int status = Z_OK;
    while (status == Z_OK) {
        if (stream.total_out >= uLong(output.size()))
            output.resize(output.size() + bytes.size() / 2 + 1);
        stream.next_out = reinterpret_cast<Bytef*>(output.data() + stream.total_out);
        stream.avail_out = uInt(output.size() - qsizetype(stream.total_out));
        status = inflate(&stream, Z_SYNC_FLUSH);
    }
    const uLong produced = stream.total_out;
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        return std::nullopt;
    output.resize(qsizetype(produced));
    return output;
}
