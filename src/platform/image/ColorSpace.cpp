// The colour-space tag: an ICC profile carried through unchanged.
#include "platform/image/ColorSpace.h"

ColorSpace ColorSpace::fromIccProfile(QByteArray iccProfile)
{
    return ColorSpace(std::move(iccProfile));
}

ColorSpace ColorSpace::fromQColorSpace(const QColorSpace& colorSpace)
{
    // An invalid Qt colour space gives the untagged value; otherwise its ICC bytes are kept
    // unchanged.
    if (!colorSpace.isValid())
        return {};
    return ColorSpace(colorSpace.iccProfile());
}

QColorSpace ColorSpace::toQColorSpace() const
{
    // Untagged gives a default, invalid QColorSpace rather than parsing empty bytes.
    if (isUntagged())
        return {};
    return QColorSpace::fromIccProfile(iccProfile_);
}
