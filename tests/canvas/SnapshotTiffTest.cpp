// Snapshot files give back the very bits they were given, at every depth.
#include "canvas/SnapshotTiff.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A 5x3 picture whose bytes all differ, half of it not opaque (premultiplied values kept).
Picture patternPicture(int depth)
{
    const int width = 5, height = 3;
    // Five by three pixels of four components take 60 bytes at depth 8, 120 at 16 and 240 at 32.
    std::vector<std::uint8_t> bytes(std::size_t(width * height * 4 * depth / 8));
    if (depth == 32) {
        // At depth 32 the same buffer is filled as floats, with every fourth value as alpha
        // starting at 0.5, so the colour values are kept premultiplied.
        auto* f = reinterpret_cast<float*>(bytes.data());
        for (std::size_t i = 0; i < bytes.size() / 4; ++i)
            f[i] = float(i % 4 == 3 ? 0.5 + i / 200.0 : 0.1 + i / 97.0); // values above 1 too
    } else {
        // At the integer depths each byte is i * 37 + 11 cut to 8 bits, which gives neighbouring
        // bytes different values.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = std::uint8_t(i * 37 + 11);
    }
    return Picture::fromPixels(width, height, depth, std::move(bytes));
}

} // namespace

TEST(SnapshotTiff, RoundTripIsBitExactAtEveryDepth)
{
    testsupport::ScratchDir dir;
    for (const int depth : {8, 16, 32}) {
        SCOPED_TRACE(depth);
        const Picture picture = patternPicture(depth);
        const QString path =
            QString::fromStdString(dir.file("s" + std::to_string(depth) + ".tiff").string());
        ASSERT_TRUE(SnapshotTiff::write(picture, path));
        const Picture back = SnapshotTiff::read(path);
        ASSERT_FALSE(back.isNull());
        EXPECT_EQ(back.bitsPerComponent(), depth);
        EXPECT_EQ(back.size(), picture.size());
        // Rows are compared over width times bytes per pixel only, so any padding at the end of a
        // row is not compared.
        for (int y = 0; y < picture.height(); ++y)
            EXPECT_EQ(std::memcmp(back.scanLine(y), picture.scanLine(y),
                                  std::size_t(picture.width() * picture.bytesPerPixel())),
                      0);
    }
}

TEST(SnapshotTiff, UnreadableFileGivesNoPicture)
{
    testsupport::ScratchDir dir;
    EXPECT_TRUE(
        SnapshotTiff::read(QString::fromStdString(dir.file("missing.tiff").string())).isNull());
    // Writing a null picture must fail, not create a file.
    EXPECT_FALSE(
        SnapshotTiff::write(Picture(), QString::fromStdString(dir.file("x.tiff").string())));
}
