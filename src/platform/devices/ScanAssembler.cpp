// ScanAssembler: the frame's bytes are kept as they come and laid into a QImage of the matching
// format at the end, line by line, since a scanner's lines may carry padding past their pixels.
#include "platform/devices/ScanAssembler.h"

#include <cstring>

namespace {

// Accepted sample depths are 1, 8 or 16 bits for grey, and 8 or 16 for RGB.
bool isTakenDepth(ScanAssembler::Format format, int depth)
{
    if (format == ScanAssembler::Format::Gray)
        return depth == 1 || depth == 8 || depth == 16;
    return format == ScanAssembler::Format::Rgb && (depth == 8 || depth == 16);
}

// Bytes one line's pixels need (without padding).
qint64 pixelBytes(int pixels, int channels, int depth)
{
    // Rounds bits up to whole bytes: 10 one-bit grey pixels give (10 + 7) / 8 = 2 bytes, and 100
    // RGB pixels at 16 bits give 600.
    return (qint64(pixels) * channels * depth + 7) / 8;
}

} // namespace

bool ScanAssembler::begin(const Parameters& parameters, QString* error)
{
    parameters_ = parameters;
    data_.clear();
    QString problem;
    // Checks run in order and only the first problem is reported. A line shorter than its pixels'
    // bytes is refused, so image() never reads past a line. Unknown length (lines < 0) passes;
    // expectedBytes() is then -1, so the size limit is not checked here.
    if (parameters.format == Format::Other || !parameters.lastFrame)
        problem =
            QStringLiteral("The scanner sends colour in separate passes, which is not supported.");
    else if (!isTakenDepth(parameters.format, parameters.depth))
        problem = QStringLiteral("The scanner sends %1-bit samples, which are not supported.")
                      .arg(parameters.depth);
    else if (parameters.pixelsPerLine <= 0 || parameters.lines == 0 ||
             parameters.bytesPerLine <
                 pixelBytes(parameters.pixelsPerLine, channels(), parameters.depth))
        problem = QStringLiteral("The scanner announced a picture of no size.");
    else if (expectedBytes() > kMaximumFrameBytes)
        problem = QStringLiteral("The scanner announced a picture too large to keep.");
    if (problem.isEmpty())
        return true;
    if (error != nullptr)
        *error = problem;
    return false;
}

qint64 ScanAssembler::expectedBytes() const
{
    return parameters_.lines < 0 ? -1 : qint64(parameters_.lines) * parameters_.bytesPerLine;
}

void ScanAssembler::append(const char* data, qint64 length)
{
    // With an unknown length the cap is kMaximumFrameBytes, otherwise the announced size. Bytes
    // past the cap are dropped.
    const qint64 limit = expectedBytes() < 0 ? kMaximumFrameBytes : expectedBytes();
    const qint64 room = limit - data_.size();
    if (room > 0)
        data_.append(data, std::min(length, room));
}

QImage ScanAssembler::image() const
{
    // Guards the division below.
    if (parameters_.bytesPerLine <= 0)
        return {};
    // Only whole lines become rows: 1000 bytes at 300 bytes per line give 3 lines, and the last
    // 100 bytes are dropped.
    const auto lines = static_cast<int>(data_.size() / parameters_.bytesPerLine);
    if (lines <= 0)
        return {};
    return parameters_.format == Format::Rgb ? rgbImage(lines) : grayImage(lines);
}

QImage ScanAssembler::grayImage(int lines) const
{
    const int width = parameters_.pixelsPerLine;
    const int depth = parameters_.depth;
    QImage image(width, lines,
                 depth == 16 ? QImage::Format_Grayscale16 : QImage::Format_Grayscale8);
    // A null QImage means it could not be allocated, and an empty result is returned.
    if (image.isNull())
        return {};
    for (int y = 0; y < lines; ++y) {
        const auto* line = reinterpret_cast<const uchar*>(data_.constData()) +
                           qint64(y) * parameters_.bytesPerLine;
        uchar* row = image.scanLine(y);
        if (depth != 1) {
            // 8-bit and 16-bit lines are copied as they are, width or 2 × width bytes, leaving out
            // the line's padding.
            std::memcpy(row, line, static_cast<size_t>(pixelBytes(width, 1, depth)));
            continue;
        }
        // One-bit samples are unpacked most significant bit first. A set bit becomes 0 (black) and
        // a clear bit becomes 255.
        for (int x = 0; x < width; ++x)
            row[x] = (line[x / 8] & (0x80 >> (x % 8))) != 0 ? 0 : 255;
    }
    return image;
}

QImage ScanAssembler::rgbImage(int lines) const
{
    const int width = parameters_.pixelsPerLine;
    const bool wide = parameters_.depth == 16;
    // 16-bit colour is stored four channels to a pixel, so each 6-byte source pixel is spread into
    // an 8-byte slot.
    QImage image(width, lines, wide ? QImage::Format_RGBX64 : QImage::Format_RGB888);
    if (image.isNull())
        return {};
    for (int y = 0; y < lines; ++y) {
        const char* line = data_.constData() + qint64(y) * parameters_.bytesPerLine;
        if (!wide) {
            std::memcpy(image.scanLine(y), line, static_cast<size_t>(width) * 3);
            continue;
        }
        auto* row = reinterpret_cast<quint16*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Copies R, G and B (6 bytes), then fills the fourth channel with the full value
            // 0xffff.
            std::memcpy(row + 4 * x, line + 6 * qint64(x), 6);
            row[4 * x + 3] = 0xffff;
        }
    }
    return image;
}
