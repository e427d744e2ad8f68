#pragma once
// Turns the bytes a scanner sends for one frame into a picture. Frames whose picture is whole in
// one pass are taken: grey at 1, 8 or 16 bits and colour (red, green and blue interleaved) at 8 or
// 16 bits. Colour sent as three separate passes, and any other kind of frame, is refused with a
// message, before any data is read.
//
// Lines arrive as bytesPerLine bytes each, 16-bit samples in the machine's byte order, 1-bit
// samples most significant bit first with 1 meaning black. A frame of unknown length (lines < 0,
// hand-held scanners) ends with the data; a frame that ends early keeps the lines that came.
#include <QByteArray>
#include <QImage>
#include <QString>

class ScanAssembler {
public:
    enum class Format { Gray, Rgb, Other };

    struct Parameters {
        Format format = Format::Other;
        bool lastFrame = true;
        int bytesPerLine = 0;
        int pixelsPerLine = 0;
        int lines = -1; // -1: not known in advance
        int depth = 8;
    };

    // The largest frame taken, in bytes: more is a scanner error, not a picture.
    static constexpr qint64 kMaximumFrameBytes = qint64(4) << 30;

    // False with a message for a frame this class cannot make a picture of.
    bool begin(const Parameters& parameters, QString* error);
    // Keeps data; bytes past the announced frame are dropped.
    void append(const char* data, qint64 length);
    // The picture of the complete lines received; null when there are none.
    QImage image() const;

    const Parameters& parameters() const { return parameters_; }
    qint64 receivedBytes() const { return data_.size(); }
    // The bytes of the whole frame, or -1 when its length is not known.
    qint64 expectedBytes() const;

private:
    int channels() const { return parameters_.format == Format::Rgb ? 3 : 1; }
    QImage grayImage(int lines) const;
    QImage rgbImage(int lines) const;

    Parameters parameters_;
    QByteArray data_;
};
