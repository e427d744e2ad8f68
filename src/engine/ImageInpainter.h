#pragma once
// The one entry into the erase engine.
//
// source: frames of width x height pixels, 4 floats each (red, green, blue on a 0-255 scale, then
// the mask value: exactly 0 hole, exactly 1 forbidden, anything else known), frame 0 the photo,
// the others extra sources, rows top to bottom. destination: room for one frame; it holds the
// result when the status is 0: frame 0 with mask values 255, the hole pixels (mask value 0) filled
// and every other value exactly as it came in. A run cancelled while pasting may leave it partly
// written. method: 0 contour-inward filler, 1 and 2 multi-scale filler. quality: 0 to 1.
// cancel: the caller's byte, non-zero stops the run (read atomically; write it atomically too).
// callback/context: progress in percent, called on the caller's thread.
// Returns 0 done, 1 cancelled, 2 cannot erase. One erase runs in the process at a time.
#include "engine/CImageInpainterBase.h"

// Erase statuses.
constexpr int kInpaintStatusDone = 0;
constexpr int kInpaintStatusCancelled = 1;
constexpr int kInpaintStatusCannotInpaint = 2;

int inpaint_image(const float* source, float* destination, int width, int height, int method,
                  int frames, float quality, unsigned char* cancel,
                  InpaintProgressCallback callback, void* context);
