// The zoom steps and limits the picture views share (the painting canvas and the crop view), and
// the widths of the main window's columns their pictures are laid out around. In points, and
// scale factors.
#pragma once

namespace ZoomMetrics {

// One zoom step of the buttons, the menu items and the wheel.
inline constexpr double kZoomStep = 1.15;
// One zoom step of a pinch, in single precision as the views take it.
inline constexpr double kPinchStep = double(1.1f);
// Zooming out stops once both sides of the zoomed picture are this short.
inline constexpr double kMinimumZoomedSide = 300;
// The tool palette's column at the right edge of the main window.
inline constexpr double kPaletteColumnWidth = 263;
// How much of a scroller's thickness lies over the picture beside it.
inline constexpr double kScrollerOverlap = 3;

} // namespace ZoomMetrics
