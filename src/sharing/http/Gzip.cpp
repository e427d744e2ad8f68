// Gzip: file compression and decompression stream through fixed buffers, so a large photo is
// never in memory. Decoding in memory grows its output geometrically up to the limit.
#include "sharing/http/Gzip.h"

#include "platform/foundation/DescriptorIO.h"

#include <QFile>

#include <algorithm>

#include <zlib.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Bytes read and written per step when compressing a file.
constexpr std::size_t chunkSize = 16 * 1024;

int initialiseDeflate(z_stream& stream)
{
    // A window of 15 plus 16 asks zlib for a gzip wrapper instead of a zlib one, with memory level
    // 8 and the default level and strategy.
    return deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
}

// Deflates what stream holds as input, writing every output chunk; Z_OK, or -1 on a write error.
int deflateInto(z_stream& stream, int flush, int destination)
{
    // Each pass offers a whole chunk. A chunk filled completely may mean deflate has more to give,
    // so the loop runs again until a pass leaves room.
    unsigned char output[chunkSize];
    do {
        stream.next_out = output;
        stream.avail_out = chunkSize;
        if (deflate(&stream, flush) == Z_STREAM_ERROR)
            return Z_STREAM_ERROR;
        if (!DescriptorIO::writeAll(destination, output, chunkSize - stream.avail_out))
            return -1;
    } while (stream.avail_out == 0);
    return Z_OK;
}

// A zlib inflater that finds a gzip or zlib header by itself, ended when it goes.
class Inflater {
public:
    // 15 plus 32 lets inflate detect a gzip or a zlib header. status_ records whether setup
    // worked, so the destructor ends only a stream that was started.
    Inflater() { status_ = inflateInit2(&stream_, 15 + 32); }
    ~Inflater()
    {
        if (status_ == Z_OK)
            inflateEnd(&stream_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    bool ready() const { return status_ == Z_OK; }
    int status() const { return status_; }
    z_stream& stream() { return stream_; }
    // Starts on the next member of a stream of several, keeping the input where it is.
    void nextMember() { inflateReset(&stream_); }

private:
    z_stream stream_{};
    int status_;
};

} // namespace

std::optional<QByteArray> Gzip::compress(const QByteArray& bytes)
{
    // Empty input gives empty output, not a gzip stream of nothing.
    if (bytes.isEmpty())
        return bytes;
    z_stream stream{};
    if (initialiseDeflate(stream) != Z_OK)
        return std::nullopt;
    // deflateBound is room for the whole output, so one Z_FINISH call should reach Z_STREAM_END.
    // Any other status answers nothing.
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
    // A read of zero bytes is the end of the file: the empty input is deflated with Z_FINISH,
    // which writes the gzip trailer and ends the loop. The result is Z_OK (0), -1 for a read or
    // write error, or a zlib status.
    for (int flush = Z_NO_FLUSH; flush != Z_FINISH && result == Z_OK;) {
        const ssize_t count = DescriptorIO::readSome(source, input, chunkSize);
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
    const int output = ::open(QFile::encodeName(destination).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Either file failing to open gives -1. The destination is made 0600 and emptied first.
    const int result = input < 0 || output < 0 ? -1 : compressFile(input, output);
    if (input >= 0)
        ::close(input);
    // A failed close of the destination answers -1 even when compression succeeded.
    if (output >= 0 && ::close(output) != 0)
        return -1;
    return result;
}

std::optional<QByteArray> Gzip::uncompress(const QByteArray& bytes, qsizetype limit)
{
    if (bytes.isEmpty())
        return bytes;
    Inflater inflater;
    if (!inflater.ready())
        return std::nullopt;
    z_stream& stream = inflater.stream();
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    // One byte of room beyond the limit tells a stream that ends at the limit from a longer one.
    const qsizetype room = limit < std::numeric_limits<qsizetype>::max() ? limit + 1 : limit;
    // The first buffer is one and a half times the input, capped at room. Each time it fills, it
    // grows by its own size or by 16384 bytes, whichever is larger: 1000 bytes of input start at
    // 1500, then grow to 17884 and 35768.
    QByteArray output(std::min(room, bytes.size() + bytes.size() / 2), Qt::Uninitialized);
    qsizetype produced = 0;
    for (;;) {
        if (produced > limit)
            return std::nullopt;
        if (produced == output.size())
            output.resize(
                std::min(room, output.size() + std::max(output.size(), qsizetype(chunkSize))));
        stream.next_out = reinterpret_cast<Bytef*>(output.data() + produced);
        // avail_out is an unsigned int, so a buffer larger than its maximum is filled over several
        // passes.
        stream.avail_out =
            uInt(std::min<qsizetype>(output.size() - produced, std::numeric_limits<uInt>::max()));
        const uInt offered = stream.avail_out;
        const int status = inflate(&stream, Z_SYNC_FLUSH);
        produced += qsizetype(offered - stream.avail_out);
        // Success needs inflate to report a stream's end with no input left and the output within
        // the limit.
        if (status == Z_STREAM_END && stream.avail_in == 0 && produced <= limit)
            break;
        // Input left after a stream's end is the next member of concatenated gzip streams, decoded
        // into the same buffer after the output so far.
        if (status == Z_STREAM_END)
            inflater.nextMember();
        else if (status == Z_BUF_ERROR && stream.avail_in == 0)
            return std::nullopt; // the input ended inside the stream
        else if (status != Z_OK && status != Z_BUF_ERROR)
            return std::nullopt;
    }
    output.truncate(produced);
    return output;
}

int Gzip::uncompressFile(int source, int destination)
{
    Inflater inflater;
    if (!inflater.ready())
        return inflater.status();
    z_stream& stream = inflater.stream();
    unsigned char input[chunkSize];
    unsigned char output[chunkSize];
    int status = Z_OK;
    for (;;) {
        if (stream.avail_in == 0) {
            const ssize_t count = DescriptorIO::readSome(source, input, chunkSize);
            if (count < 0)
                return -1;
            if (count == 0)
                return status == Z_STREAM_END ? 0 : Z_DATA_ERROR;
            // More input after a finished member starts another member.
            if (status == Z_STREAM_END)
                inflater.nextMember();
            stream.next_in = input;
            stream.avail_in = uInt(count);
        } else if (status == Z_STREAM_END) {
            inflater.nextMember();
        }
        // The inner loop drains output until inflate leaves room in the buffer, which means it
        // used all the input it was given. It also stops at a member's end, so the outer loop can
        // reset for the next member.
        do {
            stream.next_out = output;
            stream.avail_out = chunkSize;
            status = inflate(&stream, Z_NO_FLUSH);
            // A stream asking for a preset dictionary is answered as damaged data.
            if (status == Z_NEED_DICT)
                return Z_DATA_ERROR;
            // Z_BUF_ERROR only means no progress was possible on this pass, so it is not treated
            // as a failure.
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
                return status;
            if (!DescriptorIO::writeAll(destination, output, chunkSize - stream.avail_out))
                return -1;
        } while (stream.avail_out == 0 && status != Z_STREAM_END);
    }
}

int Gzip::uncompressFile(const QString& source, const QString& destination)
{
    const int output = ::open(QFile::encodeName(destination).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Answers 1 when the destination cannot be made. It answers -1 when the source cannot be
    // opened or the destination cannot be closed, and otherwise the result of the descriptor
    // version. The destination is made first, so it exists, empty, even when the source is
    // missing.
    if (output < 0)
        return 1;
    const int input = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    const int result = input < 0 ? -1 : uncompressFile(input, output);
    if (input >= 0)
        ::close(input);
    if (::close(output) != 0)
        return -1;
    return result;
}
