// Finding the boundary in a file read in 256 KB pieces: at either end, across two pieces, cut
// short at the end, and not at all; and the boundary chosen for a form's contents.
#include "sharing/http/MultipartBoundary.h"
#include "support/TestData.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Case offsets are built from this size: for example, piece - 5 puts the needle's first five bytes
// at the end of the first piece and the rest at the start of the second.
constexpr qsizetype piece = 256 * 1024;
// The needle is the boundary with the two leading dashes it carries inside a multipart body.
const QByteArray needle = "--" + MultipartBoundary::fixed;

TEST(MultipartBoundaryTest, AFileIsSearchedAcrossItsPieces)
{
    struct Case {
        const char* name;
        qsizetype size;
        qsizetype at; // where the needle is written; -1: nowhere
        // Writing only a prefix of the needle lets a case leave a partial match, for example all
        // of it but its last byte, which must not count.
        qsizetype length = needle.size();
        bool found;
    };
    const std::vector<Case> cases{
        {"at the start", 3 * piece, 0, needle.size(), true},
        {"across the first two pieces", 3 * piece, piece - 5, needle.size(), true},
        {"ending the first piece", 3 * piece, piece - needle.size(), needle.size(), true},
        {"starting the second piece", 3 * piece, piece, needle.size(), true},
        {"at the very end", 2 * piece + 10, 2 * piece + 10 - needle.size(), needle.size(), true},
        {"cut short by the end", 2 * piece, 2 * piece - needle.size() + 1, needle.size() - 1,
         false},
        {"all but its last byte across two pieces", 3 * piece, piece - 5, needle.size() - 1, false},
        {"nowhere", 3 * piece, -1, 0, false},
        {"an empty file", 0, -1, 0, false},
    };
    // One file is reused for every case, and Truncate below removes the bytes an earlier, longer
    // case left.
    testsupport::ScratchDir folder;
    const QString path = QString::fromStdString(folder.file("photo.jpg").string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With at set to -1 the file holds filler only, and a size of 0 gives an empty file.
        QByteArray bytes(c.size, 'x');
        // replace with equal lengths keeps the size. In "at the very end", at = 2 * piece + 10 -
        // needle.size(), so the needle's last byte is the file's last byte.
        if (c.at >= 0)
            bytes.replace(c.at, c.length, needle.left(c.length));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
        EXPECT_EQ(MultipartBoundary::fileHolds(path, needle), c.found);
    }
    // A file that cannot be opened reads as not holding the needle, not as an error.
    EXPECT_FALSE(MultipartBoundary::fileHolds(path + ".missing", needle));
}

TEST(MultipartBoundaryTest, TheFixedBoundaryUnlessTheContentHoldsIt)
{
    // This caption has the boundary text without the leading dashes, so the fixed boundary is
    // still used.
    EXPECT_EQ(MultipartBoundary::choose({"caption", "0xKhTmLbOuNdArY alone"}, {}),
              MultipartBoundary::fixed);
    // This content holds the dashes and the boundary text, so a longer boundary that begins with
    // the fixed one is chosen.
    const QByteArray lengthened = MultipartBoundary::choose({"a", "x--0xKhTmLbOuNdArYy"}, {});
    EXPECT_TRUE(lengthened.startsWith(MultipartBoundary::fixed));
    EXPECT_GT(lengthened.size(), MultipartBoundary::fixed.size());
    // The same content chosen for twice gives two different boundaries, so the lengthening is not
    // a function of the content alone.
    EXPECT_NE(lengthened, MultipartBoundary::choose({"x--0xKhTmLbOuNdArYy"}, {}))
        << "random each time";
}

} // namespace
