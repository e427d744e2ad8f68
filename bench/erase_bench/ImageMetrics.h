#pragma once
// Quality of a fill against the original photo, over a box (the hole's bounding box).
#include "RgbImage.h"

// Peak signal-to-noise ratio in dB over the box's red, green and blue bytes; infinity when equal.
double psnr(const RgbImage& result, const RgbImage& reference, const PixelBox& box);
// Mean structural similarity of the three channels over 7 x 7 windows inside the box (the usual
// constants for 8-bit data); a box smaller than a window is one window.
double ssim(const RgbImage& result, const RgbImage& reference, const PixelBox& box);
