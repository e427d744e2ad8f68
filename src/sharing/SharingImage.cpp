// SharingImage: a downscale by area averaging (Qt's smooth scaling, spread over its thread pool),
// which keeps fine detail without the ringing of sharper filters.
#include "sharing/SharingImage.h"

#include <QImage>

SharingImage::SharingImage(Picture source, QSize pixelSize) : source_(std::move(source))
{
    pixelSize_ = pixelSize.isEmpty() ? source_.size() : pixelSize;
}

Picture SharingImage::picture() const
{
    if (!isScaled())
        return source_;
    // Float pixels are carried at 16 bits: JPEG keeps 8 of them anyway.
    const Picture scalable = source_.isFloat() ? source_.convertedToDepth(16) : source_;
    const QImage scaled =
        scalable.toQImage().scaled(pixelSize_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return Picture::fromQImage(scaled, scalable.bitsPerComponent())
        .withColorSpace(source_.colorSpace());
}
