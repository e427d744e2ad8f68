#pragma once
// Thumbnails of the media browser, made on a worker thread, upright and fitted within a square of
// the asked size. The fastest road that gives enough pixels is taken:
//   1. the JPEG's own EXIF preview, when its longer side reaches the asked size;
//   2. the picture decoded at a reduced size (for JPEG, scaled while decoding);
//   3. the program's own picture reader (camera raw and the types the first two do not read).
#include <QImage>
#include <QString>

namespace MediaThumbnails {

// A null image when the file cannot be read as a picture.
QImage thumbnailForFile(const QString& path, int maxPixelSize);

// Turns an image stored in the given EXIF orientation (1 to 8) upright.
QImage upright(const QImage& image, int orientation);

} // namespace MediaThumbnails
