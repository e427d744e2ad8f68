// Decoding gzip and zlib answers, in memory (with its size limit) and from file to file.
#include "sharing/http/Gzip.h"

#include "support/TestData.h"

#include <QFile>

#include <gtest/gtest.h>

#include <zlib.h>

#include <vector>

namespace {

// Builds a zlib stream, not gzip, with zlib's compress into a buffer of compressBound size, then
// cuts the buffer to the length compress reports.
QByteArray zlibOf(const QByteArray& bytes)
{
    QByteArray out(int(compressBound(uLong(bytes.size()))), Qt::Uninitialized);
    uLongf length = uLongf(out.size());
    compress(reinterpret_cast<Bytef*>(out.data()), &length,
             reinterpret_cast<const Bytef*>(bytes.constData()), uLong(bytes.size()));
    out.truncate(qsizetype(length));
    return out;
}

// gzip data comes from the program's own compressor, so concatenated members and corrupted copies
// can be built from it.
QByteArray gzipOf(const QByteArray& bytes)
{
    return *Gzip::compress(bytes);
}

struct Case {
    const char* name;
    QByteArray input;
    std::optional<QByteArray> expected; // nothing: not decoded
    int fileResult;                     // what decoding it from a file gives
};

std::vector<Case> cases()
{
    const QByteArray text("the panels read short JSON answers");
    // 3 << 20 is 3,145,728 zero bytes: tiny once compressed, and decoded in memory under
    // uncompress's default limit.
    const QByteArray zeros(3 << 20, '\0');
    const QByteArray whole = gzipOf(text);
    // Two gzip members in a row decode into their joined text. Dropping the last 5 bytes cuts into
    // the 8-byte gzip trailer, and trailing junk after a complete member is refused. File decoding
    // returns 0 on success and Z_DATA_ERROR for each bad input.
    return {
        {"gzip", whole, text, 0},
        {"zlib", zlibOf(text), text, 0},
        {"two gzip members", gzipOf("first, ") + gzipOf("second"), QByteArray("first, second"), 0},
        {"large and very compressible", gzipOf(zeros), zeros, 0},
        {"cut short", whole.left(whole.size() - 5), std::nullopt, Z_DATA_ERROR},
        {"not compressed at all", "plain text, not gzip", std::nullopt, Z_DATA_ERROR},
        {"garbage after a member", whole + "junk", std::nullopt, Z_DATA_ERROR},
    };
}

TEST(GzipTest, AnswersDecodeInMemoryAndFromFileToFile)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Gzip::uncompress(c.input), c.expected);

        // A fresh scratch folder per case keeps an earlier case's output file from being read as
        // this case's.
        testsupport::ScratchDir folder;
        const QString source = QString::fromStdString(folder.file("in.gz").string());
        const QString destination = QString::fromStdString(folder.file("out").string());
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.input);
        file.close();
        EXPECT_EQ(Gzip::uncompressFile(source, destination), c.fileResult);
        if (c.expected) {
            QFile decoded(destination);
            ASSERT_TRUE(decoded.open(QIODevice::ReadOnly));
            EXPECT_TRUE(decoded.readAll() == *c.expected);
        }
    }
}

TEST(GzipTest, DecodingInMemoryStopsAtTheLimit)
{
    const QByteArray bomb =
        gzipOf(QByteArray(4 << 20, 'x')); // a few kilobytes that grow a thousandfold
    struct Limit {
        const char* name;
        qsizetype limit;
        bool decoded;
    };
    // The limit counts decoded bytes and is inclusive. A limit equal to the 4,194,304 decoded
    // bytes succeeds; one byte less, or far less, gives nothing.
    const std::vector<Limit> limits{
        {"well above", 8 << 20, true},
        {"exactly the size", 4 << 20, true},
        {"one byte short", (4 << 20) - 1, false},
        {"far below", 1000, false},
    };
    for (const Limit& l : limits) {
        SCOPED_TRACE(l.name);
        const auto decoded = Gzip::uncompress(bomb, l.limit);
        EXPECT_EQ(decoded.has_value(), l.decoded);
        if (decoded) {
            EXPECT_EQ(decoded->size(), 4 << 20);
        }
    }
    // Empty input with a zero limit gives an empty array, not nullopt.
    EXPECT_EQ(Gzip::uncompress(QByteArray(), 0), QByteArray()) << "nothing decodes to nothing";
}

TEST(GzipTest, FileDecodingReportsFilesItCannotUse)
{
    testsupport::ScratchDir folder;
    const QString destination = QString::fromStdString(folder.file("out").string());
    // An unreadable source yields -1; a destination that cannot be created yields 1.
    EXPECT_EQ(Gzip::uncompressFile("/nonexistent/in.gz", destination), -1);
    EXPECT_EQ(Gzip::uncompressFile(destination, "/nonexistent/folder/out"), 1);
}

} // namespace
