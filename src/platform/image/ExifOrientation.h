// Where each stored pixel of a picture goes when the picture is turned upright as its EXIF
// orientation (1 to 8) says. The eight cases follow the EXIF definition of which side row 0 and
// column 0 of the stored picture show:
//   1 top/left  2 top/right  3 bottom/right  4 bottom/left
//   5 left/top (transpose)  6 right/top  7 right/bottom (transverse)  8 left/bottom
// Any other value is taken as 1.
#pragma once

#include <QPoint>
#include <QSize>

class ExifOrientation {
public:
    ExifOrientation(int orientation, int storedWidth, int storedHeight);

    int orientation() const { return orientation_; }
    // Whether width and height trade places (orientations 5 to 8).
    bool swapsSides() const { return orientation_ > 4; }
    QSize uprightSize() const;

    // The upright position of the stored pixel (x, y).
    QPoint uprightPosition(int x, int y) const;

private:
    int orientation_;
    int storedWidth_;
    int storedHeight_;
};
