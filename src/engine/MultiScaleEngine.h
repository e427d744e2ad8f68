#pragma once
// The driver's link to the multi-scale filler of erase methods 1 and 2, kept apart so that the
// driver does not depend on that engine's internals.
#include <memory>

#include "engine/CImageInpainterBase.h"

// The multi-scale engine set up for method 1 or 2 (any method but 0).
std::unique_ptr<CImageInpainterBase> makeMultiScaleEngine(int method, int width, int height,
                                                          int windowWidth, int windowHeight,
                                                          int frames, unsigned char* cancel,
                                                          InpaintProgressCallback callback,
                                                          void* context);

// Live nearest-neighbour fields, for the driver's log line.
int multiScaleFieldInstances();
