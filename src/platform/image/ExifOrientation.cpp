// The eight EXIF orientations as positions; see ExifOrientation.h.
#include "platform/image/ExifOrientation.h"

// Values outside 1 to 8, such as 0 or 9, become 1, which leaves every pixel where it is.
ExifOrientation::ExifOrientation(int orientation, int storedWidth, int storedHeight)
    : orientation_(orientation >= 1 && orientation <= 8 ? orientation : 1),
      storedWidth_(storedWidth), storedHeight_(storedHeight)
{
}

QSize ExifOrientation::uprightSize() const
{
    return swapsSides() ? QSize(storedHeight_, storedWidth_) : QSize(storedWidth_, storedHeight_);
}

QPoint ExifOrientation::uprightPosition(int x, int y) const
{
    // For example, with orientation 6 and a 4×3 stored picture, lastY is 2, so pixel (0, 0) goes
    // to (2, 0) in the 3×4 upright picture.
    const int lastX = storedWidth_ - 1;
    const int lastY = storedHeight_ - 1;
    switch (orientation_) {
    case 2:
        return {lastX - x, y};
    case 3:
        return {lastX - x, lastY - y};
    case 4:
        return {x, lastY - y};
    // Cases 5 to 8 take the upright x from the stored y, which matches uprightSize swapping the
    // sides.
    case 5:
        return {y, x};
    case 6:
        return {lastY - y, x};
    case 7:
        return {lastY - y, lastX - x};
    case 8:
        return {y, lastX - x};
    default:
        return {x, y};
    }
}
