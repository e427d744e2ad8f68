// Frames of every kind a scanner sends, laid into pictures: the sample layouts taken, padding at
// the end of lines, frames that end early or have no announced length, and the frames refused.
#include "platform/devices/ScanAssembler.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace {

using Format = ScanAssembler::Format;

QByteArray words(std::initializer_list<quint16> values)
{
    QByteArray bytes;
    for (const quint16 value : values)
        bytes.append(reinterpret_cast<const char*>(&value), 2); // the machine's byte order
    return bytes;
}

TEST(ScanAssembler, LaysEachTakenLayoutIntoItsPicture)
{
    struct Case {
        const char* name;
        ScanAssembler::Parameters parameters;
        QByteArray data;
        QImage::Format format;
        // Pixel (x, y) → expected colour.
        std::vector<std::tuple<int, int, QColor>> pixels;
    };
    const Case cases[] = {
        // 1-bit grey: most significant bit first, 1 is black; the line is padded to 2 bytes.
        {"gray 1-bit",
         {Format::Gray, true, 2, 10, 2, 1},
         QByteArray("\x80\x40\x00\x00", 4),
         QImage::Format_Grayscale8,
         {{0, 0, Qt::black}, {1, 0, Qt::white}, {9, 0, Qt::black}, {0, 1, Qt::white}}},
        {"gray 8-bit with padding",
         {Format::Gray, true, 3, 2, 2, 8},
         QByteArray("\x10\x20\xff\x30\x40\xff", 6),
         QImage::Format_Grayscale8,
         {{0, 0, QColor(0x10, 0x10, 0x10)}, {1, 1, QColor(0x40, 0x40, 0x40)}}},
        {"gray 16-bit",
         {Format::Gray, true, 4, 2, 1, 16},
         words({0xffff, 0x0000}),
         QImage::Format_Grayscale16,
         {{0, 0, Qt::white}, {1, 0, Qt::black}}},
        {"rgb 8-bit with padding",
         {Format::Rgb, true, 7, 2, 1, 8},
         QByteArray("\xff\x00\x00\x00\x00\xff\x99", 7),
         QImage::Format_RGB888,
         {{0, 0, Qt::red}, {1, 0, Qt::blue}}},
        {"rgb 16-bit",
         {Format::Rgb, true, 6, 1, 1, 16},
         words({0x0000, 0xffff, 0x0000}),
         QImage::Format_RGBX64,
         {{0, 0, Qt::green}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScanAssembler assembler;
        QString error;
        ASSERT_TRUE(assembler.begin(c.parameters, &error)) << error.toStdString();
        assembler.append(c.data.constData(), c.data.size());
        const QImage image = assembler.image();
        ASSERT_EQ(image.format(), c.format);
        EXPECT_EQ(image.size(), QSize(c.parameters.pixelsPerLine, c.parameters.lines));
        for (const auto& [x, y, colour] : c.pixels)
            EXPECT_EQ(image.pixelColor(x, y).rgb(), colour.rgb()) << "at " << x << "," << y;
    }
}

TEST(ScanAssembler, FramesThatEndEarlyOrHaveNoLengthKeepTheirWholeLines)
{
    // Announced 4 lines of 2 bytes; 5 bytes came: two whole lines.
    ScanAssembler early;
    ASSERT_TRUE(early.begin({Format::Gray, true, 2, 2, 4, 8}, nullptr));
    early.append("abcde", 5);
    EXPECT_EQ(early.image().size(), QSize(2, 2));

    // No length announced: as many lines as came.
    ScanAssembler open;
    ASSERT_TRUE(open.begin({Format::Gray, true, 2, 2, -1, 8}, nullptr));
    EXPECT_EQ(open.expectedBytes(), -1);
    open.append("abcdef", 6);
    EXPECT_EQ(open.image().size(), QSize(2, 3));

    // Bytes past the announced frame are dropped; nothing at all is no picture.
    ScanAssembler extra;
    ASSERT_TRUE(extra.begin({Format::Gray, true, 2, 2, 1, 8}, nullptr));
    extra.append("abcdef", 6);
    EXPECT_EQ(extra.receivedBytes(), 2);
    ScanAssembler none;
    ASSERT_TRUE(none.begin({Format::Gray, true, 2, 2, 1, 8}, nullptr));
    EXPECT_TRUE(none.image().isNull());
}

TEST(ScanAssembler, RefusesFramesItCannotMakeAPictureOf)
{
    const std::pair<const char*, ScanAssembler::Parameters> cases[] = {
        {"one colour of three passes", {Format::Other, false, 10, 10, 10, 8}},
        {"a first pass that is not the last", {Format::Rgb, false, 30, 10, 10, 8}},
        {"4-bit samples", {Format::Gray, true, 5, 10, 10, 4}},
        {"1-bit colour", {Format::Rgb, true, 4, 10, 10, 1}},
        {"no pixels", {Format::Gray, true, 0, 0, 10, 8}},
        {"no lines", {Format::Gray, true, 10, 10, 0, 8}},
        {"lines shorter than their pixels", {Format::Rgb, true, 20, 10, 10, 8}},
        {"a frame beyond memory", {Format::Rgb, true, 300000, 100000, 100000, 8}},
    };
    for (const auto& [name, parameters] : cases) {
        ScanAssembler assembler;
        QString error;
        EXPECT_FALSE(assembler.begin(parameters, &error)) << name;
        EXPECT_FALSE(error.isEmpty()) << name;
    }
}

} // namespace
