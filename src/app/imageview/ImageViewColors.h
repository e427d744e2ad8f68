#pragma once
// The crop view's named colours. They are defined as linear-light RGB components and converted
// once, on first use, to the display's sRGB for drawing; the view keeps them for the life of the
// process.
#include <QColor>

namespace ImageViewColors {

// Linear-light components (0..1) as an sRGB colour; alpha is kept as it is.
QColor fromLinear(double red, double green, double blue, double alpha);

const QColor& backgroundColorRef();   // transparent: the view's own background
const QColor& layerBackgroundColor(); // the shade outside the crop frame
const QColor& grayCGColor();          // crop handles
const QColor& yellowCGColor();        // the handle being dragged
const QColor& whiteColor();
const QColor& blackColor();

} // namespace ImageViewColors
