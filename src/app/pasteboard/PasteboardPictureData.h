#pragma once
// The edited picture as Copy offers it to other programs: TIFF data at the picture's own depth,
// which image editors paste at full quality, and the picture as image data, which Qt converts for
// programs that ask for PNG or another type. The data is made on any thread (encoding a large
// photo takes a while); the MIME data for the clipboard on the GUI thread.
#include <QByteArray>
#include <QImage>

class Picture;
class QMimeData;

class PasteboardPictureData {
public:
    // The TIFF is missing when it could not be written; the image data is always there.
    static PasteboardPictureData fromPicture(const Picture& picture);

    const QByteArray& tiff() const { return tiff_; }
    const QImage& image() const { return image_; }
    // New MIME data holding both; the caller (the clipboard) owns it.
    QMimeData* mimeData() const;

private:
    QByteArray tiff_;
    QImage image_;
};
