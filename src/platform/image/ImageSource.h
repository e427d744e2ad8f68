// Reads one picture file of any type the system opens (JPEG, PNG, TIFF, BMP, JPEG 2000,
// OpenEXR, camera raw, ...): its type, its metadata as the image properties dictionary, the
// picture itself at the file's own depth and upright, and thumbnails.
//
// The EXIF orientation is applied here, once: pictures come out upright. The properties still
// report the file's orientation (top-level "Orientation" and the one in "{TIFF}") so that callers
// can remove them before saving; callers must not turn the picture again.
//
// Constructing reads only the header and metadata; pixels are decoded by createImage() and
// createThumbnail(), without any cache. Safe to use from any thread; one object per thread.
//
// Only readable regular files are opened (never a pipe, socket or device), and a file whose
// declared size does not fit the decoding budget (see DecodingBudget) is refused before any
// pixel memory is allocated.
#pragma once

#include "platform/image/Picture.h"

#include <OpenImageIO/imageio.h>

#include <QSize>
#include <QString>
#include <QVariantMap>

class ImageSource {
public:
    explicit ImageSource(QString path);

    // False when the file could not be opened as a picture; errorString() says why.
    bool isValid() const { return error_.isEmpty(); }
    const QString& errorString() const { return error_; }

    const QString& path() const { return path_; }
    // The file's type as a uniform type identifier ("public.jpeg", "com.nikon.raw-image", ...).
    const QString& typeIdentifier() const { return typeIdentifier_; }
    // The image properties dictionary of the file's first picture.
    const QVariantMap& properties() const { return properties_; }
    // The orientation applied when decoding (1 when upright as stored).
    int orientation() const { return orientation_; }
    // The size of the upright picture.
    QSize size() const { return uprightSize_; }
    // 8, 16 or 32 (float): the depth pictures are made at, following the file's samples.
    int bitsPerComponent() const { return bitsPerComponent_; }

    // The full picture, upright, premultiplied, at bitsPerComponent(); null with a message in
    // errorString when the pixels cannot be decoded (a damaged or truncated file).
    Picture createImage(QString* errorString = nullptr) const;

    // The picture scaled so that its longer side is at most maxPixelSize (never enlarged),
    // upright; null with a message on failure.
    Picture createThumbnail(int maxPixelSize, QString* errorString = nullptr) const;

private:
    void readHeader();
    Picture decode(int maxPixelSize, QString* errorString) const;
    Picture decodePixels(int maxPixelSize, QString& error) const;
    Picture decodeWhole(OIIO::ImageInput& input, QString& error) const;
    Picture decodeReduced(OIIO::ImageInput& input, int reduction, int maxPixelSize,
                          QString& error) const;
    // The orientation turned here: none for readers that turn the picture themselves.
    int appliedOrientation() const;

    QString path_;
    QString error_;
    QString typeIdentifier_;
    QVariantMap properties_;
    QSize uprightSize_;
    int orientation_ = 1;
    bool readerTurnsPicture_ = false; // camera raw: LibRaw already turns the pixels
    int bitsPerComponent_ = 8;
    ColorSpace colorSpace_;
};
