#pragma once
// The picture a service panel sends: the shared photo and the pixel size the user chose for it.
// Scaling a large photo takes a while, so it is left to picture(), which the writers call on a
// worker thread; at the photo's own size picture() hands back the photo itself, not a copy.
#include "platform/image/Picture.h"

#include <QSize>

class SharingImage {
public:
    SharingImage() = default;
    // An empty or equal pixelSize means the photo's own size.
    explicit SharingImage(Picture source, QSize pixelSize = {});

    bool isNull() const { return source_.isNull(); }
    const Picture& source() const { return source_; }
    // The size picture() has.
    QSize pixelSize() const { return pixelSize_; }
    bool isScaled() const { return !isNull() && pixelSize_ != source_.size(); }

    // The photo itself, or a copy scaled to pixelSize (averaging the pixels it covers) in the
    // photo's depth, 16 bits for a float photo, with its colour profile. Safe on any thread.
    Picture picture() const;

private:
    Picture source_;
    QSize pixelSize_;
};
