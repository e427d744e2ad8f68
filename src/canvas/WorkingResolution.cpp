// Working-resolution rule: photos above two million pixels are painted on at a reduced size.
#include "canvas/WorkingResolution.h"

#include <algorithm>
#include <cmath>

WorkingResolution::WorkingResolution(QSize photoSize) : fitted_(photoSize)
{
    const double area = double(photoSize.width()) * double(photoSize.height());
    if (photoSize.isEmpty() || area <= kPixelBudget)
        return;
    const int side = squareSide(photoSize);
    fitted_ = scaledSizeToFitSize(QSizeF(photoSize), QSizeF(side, side));
    reduced_ = true;
    scaleFactor_ = double(photoSize.width()) / fitted_.width();
}

QSize WorkingResolution::workingPixelSize() const
{
    return {int(std::floor(fitted_.width())), int(std::floor(fitted_.height()))};
}

int WorkingResolution::squareSide(QSize photoSize)
{
    const double longSide = std::max(photoSize.width(), photoSize.height());
    const double shortSide = std::min(photoSize.width(), photoSize.height());
    return int(std::floor(std::sqrt(kPixelBudget * longSide / shortSide))) - 1;
}

QSizeF WorkingResolution::scaledSizeToFitSize(QSizeF size, QSizeF box)
{
    if (size.isEmpty())
        return size;
    // The limiting side takes the box's length exactly, so no rounding drops a column.
    if (box.width() / size.width() <= box.height() / size.height())
        return {box.width(), size.height() * box.width() / size.width()};
    return {size.width() * box.height() / size.height(), box.height()};
}
