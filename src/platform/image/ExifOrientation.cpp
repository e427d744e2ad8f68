// The eight EXIF orientations as positions; see ExifOrientation.h.
#include "platform/image/ExifOrientation.h"

ExifOrientation::ExifOrientation(int orientation, int storedWidth, int storedHeight)
    : m_orientation(orientation >= 1 && orientation <= 8 ? orientation : 1),
      m_storedWidth(storedWidth), m_storedHeight(storedHeight)
{
}

QSize ExifOrientation::uprightSize() const
{
    return swapsSides() ? QSize(m_storedHeight, m_storedWidth)
                        : QSize(m_storedWidth, m_storedHeight);
}

QPoint ExifOrientation::uprightPosition(int x, int y) const
{
    const int lastX = m_storedWidth - 1;
    const int lastY = m_storedHeight - 1;
    switch (m_orientation) {
    case 2:
        return {lastX - x, y};
    case 3:
        return {lastX - x, lastY - y};
    case 4:
        return {x, lastY - y};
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
